#!/usr/bin/env bash
# A manual check of a program file (a book, a roll or a disk introduction) on DOS itself, in
# the PC emulator of Debian's dosbox package:
#
#   scripts/dosbox-check.sh [FILE.EXE [ARGUMENT]]     (default: build/samples/guide.exe)
#   scripts/dosbox-check.sh build/samples/readme.exe 40  (the sample roll, line 40 on top)
#
# The emulator starts the program from its DOS prompt. Use it with its keys as on a PC; when it
# ends, the prompt tells whether its exit code was 0, and a key closes the emulator. No test
# needs this script: the x86 engine of the players checks the same code without a person.
set -euo pipefail
program=${1:-build/samples/guide.exe}
argument=${2:-}
[ -f "$program" ] || { echo "dosbox-check: no program file $program (build first: make)" >&2; exit 66; }
if ! command -v dosbox >/dev/null; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get install -y -qq dosbox
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$program" "$dir/PROGRAM.EXE" # DOS needs a short name
dosbox -c "mount c $dir" -c "c:" -c "PROGRAM.EXE $argument" \
  -c "if errorlevel 1 echo The program ended with an exit code of 1 or more." \
  -c "if not errorlevel 1 echo The program ended with exit code 0." \
  -c "pause" -c "exit" </dev/null
