#!/usr/bin/env bash
# A manual check of a program file (a book, a roll or a disk introduction) on DOS itself, in
# the PC emulator of Debian's dosbox package:
#
#   scripts/dosbox-check.sh [FILE.EXE [ARGUMENT]]     (default: build/samples/guide.exe)
#   scripts/dosbox-check.sh build/samples/readme.exe 40  (the sample roll, line 40 on top)
#
#   scripts/dosbox-check.sh build/samples/intro.exe      (the sample introduction)
#
# The emulator starts the program from its DOS prompt. Use it with its keys as on a PC (the
# emulator's mouse too: click in its window to capture it, Ctrl-F10 to let it go); when it ends,
# the prompt tells its exit code (an introduction's is the scan code of the key that closed its
# last wait), and a key closes the emulator. No test needs this script: the x86 engine of the
# players checks the same code without a person.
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
# A batch file that tells the exit code: "if errorlevel N" holds for every code of N or more.
{
  echo "@echo off"
  for n in $(seq 255 -1 1); do echo "if errorlevel $n goto code$n"; done
  echo "echo The program ended with exit code 0."
  echo "goto end"
  for n in $(seq 255 -1 1); do printf ':code%s\necho The program ended with exit code %s.\ngoto end\n' "$n" "$n"; done
  echo ":end"
} | sed 's/$/\r/' >"$dir/CODE.BAT"
# The emulator runs its -c commands as a batch file: CODE.BAT is called, so that pause and
# exit follow it.
dosbox -c "mount c $dir" -c "c:" -c "PROGRAM.EXE $argument" -c "call CODE.BAT" -c "pause" -c "exit" </dev/null
