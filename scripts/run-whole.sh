#!/usr/bin/env bash
# Runs every test program of a build whole: each program's tests are shared out over a few
# processes (GoogleTest's sharding), and each process runs its share one test after another, so
# every test meets what the tests before it left, as a run of the program meets what the user did
# before. The test programs put the program back as a restart finds it before each test, so every
# test gives what it gives in a process of its own; a test that passes only alone is a fault.
#
# The test script runs the sanitized build this way: there a process of its own for each of some
# 1,800 tests paid the sanitizers' start, the loader and the leak scan at every exit, most of that
# phase's time, while the plain build's CTest run already gives every test a process of its own.
#
#   scripts/run-whole.sh <build folder> <processes at once> [CTest cost file of an earlier run]
#
# A process runs about SHARD_TESTS (10) tests of a program; the programs whose tests took longest
# in the earlier run (its CTestCostData.txt) are started first.
# Prints a line a process and, last, "N passed, N failed" counting the programs' tests.
set -uo pipefail
build=$(cd "$1" && pwd)
jobs=$2
costs=${3:-}
shard_tests=${SHARD_TESTS:-10}
# A process that runs far past its share's time is a hang: it is ended and named by its last test.
shard_timeout=${SHARD_TIMEOUT:-1500}
data="$(cd "$(dirname "$0")/.." && pwd)/tests/data"

manifests=("$build"/tests/whole-runs/*)
[ -e "${manifests[0]}" ] || { echo "run-whole: no test programs registered in $build" >&2; exit 1; }

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# One line a process to run: weight program locale index total
plan="$logs/plan"
for m in "${manifests[@]}"; do
  prefix=$(basename "$m")
  read -r program locale <"$m"
  [ -x "$build/tests/$program" ] || continue
  # (listing its tests leaks nothing worth the leak scan's time at its end)
  count=$(cd "$build/tests" && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 "./$program" --gtest_list_tests 2>/dev/null |
          grep -c '^  ')
  [ "$count" -gt 0 ] || continue
  weight=""
  if [ -n "$costs" ] && [ -r "$costs" ]; then
    weight=$(awk -v p="$prefix." 'index($1, p) == 1 { s += $3 } END { if (s > 0) printf "%.0f", s }' "$costs")
  fi
  [ -n "$weight" ] || weight=$count
  total=$(( (count + shard_tests - 1) / shard_tests ))
  for ((i = 0; i < total; ++i)); do
    echo "$(( weight / total )) $program $locale $i $total"
  done
done >"$plan"

run_share() {
  local program=$1 locale=$2 index=$3 total=$4 log rc
  log="$logs/$program.$locale.$index.log"
  env=(QT_QPA_PLATFORM=offscreen QUENDRA_TEST_DATA="$data" GTEST_TOTAL_SHARDS="$total"
       GTEST_SHARD_INDEX="$index")
  [ "$locale" != - ] && env+=(QUENDRA_TEST_LOCALE="$locale")
  (cd "$build/tests" && env "${env[@]}" timeout -k 10 "$shard_timeout" "./$program") >"$log" 2>&1
  rc=$?
  local name="$program${locale/#-/} $((index + 1))/$total"
  [ "$locale" != - ] && name="$program ($locale) $((index + 1))/$total"
  local passed failed
  passed=$(grep -cE '^\[       OK \]' "$log")
  failed=$(grep -cE '^\[  FAILED  \] [^ ]+\.[^ ]+ \(' "$log")
  if [ "$rc" -eq 0 ]; then
    echo "$passed $failed" >"$log.count"
    echo "$name: $passed passed"
    return 0
  fi
  # (a process that crashed or was ended names no failed test: its test counts as one)
  [ "$failed" -eq 0 ] && failed=1
  echo "$passed $failed" >"$log.count"
  echo "== $name FAILED (exit $rc)"
  if [ "$rc" -eq 124 ] || [ "$rc" -eq 137 ]; then
    echo "   ended after ${shard_timeout} s; the last test begun: $(grep -E '^\[ RUN      \]' "$log" | tail -n 1)"
  fi
  # the first failures with their traces, or a sanitizer's first report, else the log's end
  if grep -qE ': Failure$|ERROR: [A-Za-z]+Sanitizer|runtime error:' "$log"; then
    grep -m 3 -B 1 -A 14 -E ': Failure$|ERROR: [A-Za-z]+Sanitizer|runtime error:' "$log"
  else
    tail -n 40 "$log"
  fi
  grep -E '^\[  FAILED  \] [^ ]+\.[^ ]+ \(' "$log" | sed 's/^/   /'
  return 1
}
export -f run_share
export logs build data shard_timeout

# the heaviest shares first, so the last to finish are short ones
sort -rn "$plan" | cut -d' ' -f2- | tr '\n' '\0' |
  xargs -0 -P "$jobs" -I{} bash -c 'run_share $1' _ {}
status=$?
passed=0
failed=0
for c in "$logs"/*.count; do
  read -r p f <"$c"
  passed=$((passed + p))
  failed=$((failed + f))
done
shares=$(wc -l <"$plan")
missing=$((shares - $(find "$logs" -name '*.count' | wc -l)))
[ "$missing" -gt 0 ] && echo "run-whole: $missing of $shares processes did not report"
echo "$passed passed, $failed failed"
[ "$status" -eq 0 ] && [ "$failed" -eq 0 ] && [ "$missing" -eq 0 ]
