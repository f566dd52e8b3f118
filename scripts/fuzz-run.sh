#!/usr/bin/env bash
# Runs a fuzz target's libFuzzer program for a bounded time; CTest runs it so in `make test`
# (the tests fuzz.NAME of the sanitizer tree):
#   scripts/fuzz-run.sh FUZZER REGRESSIONS WORK SECONDS SEED_FOLDER... [-- LIBFUZZER_OPTION...]
# FUZZ_SECONDS in the environment stands for SECONDS, for a longer run by hand:
#   FUZZ_SECONDS=600 ctest --test-dir build-asan -L fuzz --output-on-failure
# The fuzzer starts from the inputs of REGRESSIONS, the SEED_FOLDERs and the corpus it grew in
# earlier runs (WORK/corpus). A slow input is found by the target itself, which counts what a
# run does (fuzz/file_run.cpp), so that no speed or load of the machine makes it one. The time
# limit here is only for a hang in code that never gets that far: 600 s, where the slowest runs
# that the count lets through take well under a minute in this build on an idle machine.
# libFuzzer's report of a slow input (after 10 s) waits for the same limit. Whatever fails (a
# crash, a sanitizer's report, a leak, a hang, a fault that the target reports) is copied into
# REGRESSIONS, where the target's replay test runs it from then on: mend the fault and commit
# the input with the mend. libFuzzer's whole output is WORK/fuzz.log.
set -uo pipefail
fuzzer=$1 regressions=$2 work=$3 seconds=${FUZZ_SECONDS:-$4}
shift 4
corpora=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do corpora+=("$1"); shift; done
[ $# -gt 0 ] && shift
[ -d "$regressions" ] && corpora+=("$regressions")
mkdir -p "$work/corpus" "$work/artifacts"
rm -f "$work/artifacts/"*
"$fuzzer" -max_total_time="$seconds" -timeout=600 -report_slow_units=600 -print_final_stats=1 \
  -artifact_prefix="$work/artifacts/" "$@" "$work/corpus" "${corpora[@]}" >"$work/fuzz.log" 2>&1
status=$?
found=("$work/artifacts/"*)
if [ $status -eq 0 ] && [ ! -e "${found[0]}" ]; then
  grep -E '^stat::number_of_executed_units' "$work/fuzz.log" | sed 's/^stat::number_of_executed_units: */inputs run: /'
  exit 0
fi
# The report: libFuzzer's output from the first line of the failure on.
sed -n '/^==[0-9]*==\|^fuzz target: \|^ALARM\|^\(.*\): runtime error\|^==.*ERROR\|^INFO: a leak/,$p' "$work/fuzz.log" | head -150
echo "the fuzzer ended with status $status; its whole output: $work/fuzz.log"
for input in "${found[@]}"; do
  [ -e "$input" ] || continue
  mkdir -p "$regressions"
  cp "$input" "$regressions/"
  echo "the failing input is kept as $regressions/$(basename "$input"): mend the fault, then commit it with the mend"
done
exit 1
