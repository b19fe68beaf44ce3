#!/usr/bin/env bash
# Sets Quendra up (packages, build) and runs every test: once in a plain build, once more under
# AddressSanitizer and UndefinedBehaviorSanitizer. Benchmarks are built in the plain build and can
# be run from build/bench/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=${QUENDRA_JOBS:-$(nproc)}
# The tests wait for timers (network, database and scanner time-outs) as much as they compute:
# twice as many test processes as cores keep the cores busy meanwhile.
test_jobs=${QUENDRA_TEST_JOBS:-$((jobs * 2))}

# Each phase reports its time when it ends: wall and CPU (user + system of its processes), the
# figures the README's build budget is kept by.
phase_wall=$SECONDS
phase_cpu=0
times_file=$(mktemp)
phase() {
  # `times` in this shell (not in a subshell, whose children's times start at zero)
  times >"$times_file"
  local cpu
  cpu=$(awk 'NR == 2 { split($1, u, /[ms]/); split($2, s, /[ms]/)
                       printf "%.0f", u[1] * 60 + u[2] + s[1] * 60 + s[2] }' "$times_file")
  printf '== %s: %d s wall, %d s CPU\n' "$1" $((SECONDS - phase_wall)) $((cpu - phase_cpu))
  phase_wall=$SECONDS
  phase_cpu=$cpu
}

# Tests that need a real X server (screen capture) find it through QUENDRA_X_DISPLAY. The server
# takes the first free display and names it, so two runs on one machine do not meet.
xvfb_pid=""
display_file=$(mktemp)
cleanup() {
  rm -f "$times_file" "$display_file"
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
if command -v Xvfb >/dev/null 2>&1; then
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -s "$display_file" ] && break; sleep 0.1; done
  if [ -s "$display_file" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
    export QUENDRA_X_DISPLAY=":$(tr -d '[:space:]' <"$display_file")"
  else
    xvfb_pid=""
  fi
fi
# Windows grabbed from that X server (the comparative report of the demonstration patient) are
# kept here for a look.
export QUENDRA_SCREEN_GRABS="$PWD/build/screen-grabs"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENDRA_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
phase "plain build"
# Warnings are errors in both builds (QUENDRA_WERROR), so they stay at zero.
# Every test is a CTest entry of its own, in a process of its own, and runs once: a test that fails
# now and then is a fault to find, not to retry.
ctest_args=(--output-on-failure -j "$test_jobs")
# A failed run ends with why each failed test failed, so a log cut to its end still tells it.
(cd build && ctest "${ctest_args[@]}") || { scripts/failure-digest.sh build; exit 1; }
phase "plain tests"

# The test programs' own code is compiled alike in both builds: the sanitized build takes it from
# the compiler cache the plain build has just filled, and compiles the libraries and programs.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUENDRA_SANITIZE=ON -DQUENDRA_BENCH=OFF \
      -DQUENDRA_WERROR=ON >/dev/null
cmake --build build-asan -j "$jobs"
phase "sanitized build"
# Every memory, leak and undefined-behaviour fault fails the run; tests/lsan.supp names the only
# leaks let through, those of system libraries.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The sanitized tests run each test program whole, its tests shared out over a few processes
# (scripts/run-whole.sh): every test meets what the tests before it left, as a run of the program
# meets what the user did before, while the plain run above gave each test a process of its own.
# A process of its own for every test here cost the sanitizers' start and leak scan each time.
scripts/run-whole.sh build-asan "$test_jobs" build/Testing/Temporary/CTestCostData.txt
phase "sanitized tests, each program whole"

# Fuzzing: every decoder's fuzz target replays its seeds and the findings kept in fuzz/findings/,
# then explores for a short time from them with a fixed seed, so a run finds again what the one
# before it found and nothing turns a run red by chance (scripts/fuzz.sh alone explores for longer
# with a random seed). QUENDRA_FUZZ_SECONDS=0 skips it.
fuzz_seconds=${QUENDRA_FUZZ_SECONDS:-15}
if [ "$fuzz_seconds" -gt 0 ]; then
  scripts/fuzz.sh --replay-then "$fuzz_seconds"
  phase "fuzzing"
fi
