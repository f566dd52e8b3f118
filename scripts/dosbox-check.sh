#!/usr/bin/env bash
# A manual check of a book file on DOS itself, in the PC emulator of Debian's dosbox package:
#
#   scripts/dosbox-check.sh [BOOK.EXE [ARGUMENT]]     (default: build/samples/guide.exe)
#
# The emulator starts the book from its DOS prompt. Read it with its keys as on a PC; Esc ends
# it, the prompt then tells the exit code, and a key closes the emulator. No test needs this
# script: the x86 engine of the players checks the same code without a person.
set -euo pipefail
book=${1:-build/samples/guide.exe}
argument=${2:-}
[ -f "$book" ] || { echo "dosbox-check: no book file $book (build first: make)" >&2; exit 66; }
if ! command -v dosbox >/dev/null; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get install -y -qq dosbox
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$book" "$dir/BOOK.EXE" # DOS needs a short name
dosbox -c "mount c $dir" -c "c:" -c "BOOK.EXE $argument" \
  -c "if errorlevel 1 echo The book ended with an exit code of 1 or more." \
  -c "if not errorlevel 1 echo The book ended with exit code 0." \
  -c "pause" -c "exit" </dev/null
