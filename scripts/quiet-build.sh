#!/usr/bin/env bash
# Builds a configured build tree and prints only what a person needs to read: warnings, errors
# and the build's own notes (the sizes of the real-mode images), not the progress of every
# target and file.
#   scripts/quiet-build.sh BUILD_DIR [JOBS [TARGET]]
# Without TARGET everything is built; with it, that target and what it needs.
set -uo pipefail
build=$1
jobs=${2:-$(nproc)}
target=${3:-}
echo "building ${target:+$target }in $build/"
# The make that runs this script must not make the build's own make report its directories.
unset MAKEFLAGS MAKELEVEL MFLAGS
cmake --build "$build" -j "$jobs" ${target:+--target "$target"} -- --no-print-directory 2>&1 |
  grep --line-buffered -v -E '^\[ *[0-9]+%\] |^Consolidate compiler generated dependencies'
# grep's status says only whether it let a line through; the build's is what counts.
exit "${PIPESTATUS[0]}"
