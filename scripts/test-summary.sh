#!/usr/bin/env bash
# Runs the tests of a build tree and prints a summary: each failing test with its whole output,
# then CTest's count and the list of failures. The complete log is BUILD_DIR/Testing/Temporary/
# LastTest.log; a failing test can be run again by its name:
#   ctest --test-dir BUILD_DIR -R 'Suite.Name' --output-on-failure
#   scripts/test-summary.sh BUILD_DIR [CTEST_ARGUMENT...]
set -uo pipefail
build=$1
shift
echo "testing in $build/"
ctest --test-dir "$build" --output-on-failure "$@" 2>&1 |
  grep --line-buffered -v -E '^ +Test +#[0-9]+: .* +Passed +[0-9.]+ sec$|^Internal ctest changing into directory|^Test project |^ *Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* +Passed +[0-9.]+ sec$'
exit "${PIPESTATUS[0]}"
