#!/usr/bin/env bash
# Builds the fuzz targets of our own decoders (fuzz/) with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, writes their seed corpus with our own savers, and runs each target
# for the given time. A finding (crash, sanitizer report, hang, an allocation past the limit)
# stops the script with a failure; its input is kept in build-fuzz/artifacts/.
#
#   scripts/fuzz.sh [seconds per target, default 600] [target ...]
#   scripts/fuzz.sh --replay-then SECONDS [target ...]
#
# Targets: pcx psd tga metafile tiff open picture_field metadata drawing operations (all when none is
# named; operations runs every editing operation with parameters from its input). Each target is
# a single process; FUZZ_JOBS of them (QUENDRA_JOBS, else one a core) run side by side.
#
# Every run first replays each target's inputs: the seeds make_seeds writes, the kept findings
# (fuzz/findings/<target>/: a finding's input is copied there once it is mended, and stays) and the
# committed corpus (fuzz/corpus/<target>/, if any). The first form, the developers' long run, then
# explores with a random seed, growing the corpus in build-fuzz/corpus/ from one run to the next.
# The second, the test script's, explores for SECONDS from those inputs alone (nothing an earlier
# run grew) with a fixed seed (FUZZ_SEED, default 1) and Qt's hashing fixed: the same inputs are
# tried in the same order on every run, so what one run finds the next finds again, as far as its
# time takes it.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=explore
if [ "${1:-}" = "--replay-then" ]; then
  mode=replay
  shift
  [ $# -ge 1 ] || { echo "usage: scripts/fuzz.sh --replay-then SECONDS [target ...]" >&2; exit 2; }
fi
seconds=${1:-600}
shift || true
scripts/deps.sh

build=build-fuzz
CXX=clang++ cmake -S fuzz -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "${FUZZ_BUILD_JOBS:-${QUENDRA_JOBS:-4}}"

seeds="$build/seeds"
rm -rf "$seeds"
"$build/make_seeds" "$seeds"

targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(pcx psd tga metafile tiff open picture_field metadata drawing operations)

# Qt's plugin and font caches live until exit by design: leak reports would only show those.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/artifacts" "$build/logs"
# One target a core at a time (each target is a single process): the run's wall time is its
# seconds times the targets over the cores, not over one.
fuzz_jobs=${FUZZ_JOBS:-${QUENDRA_JOBS:-$(nproc)}}
seed=${FUZZ_SEED:-1}
if [ "$mode" = replay ]; then
  export QT_HASH_SEED=0  # (Qt's hashes in the same order on every run)
fi
run_target() {
  local t=$1 grown log dict=() inputs=() order=()
  log="$build/logs/$t.log"
  # what every run replays: the seeds, the kept findings and the committed corpus
  inputs=("$seeds/$t")
  [ -d "fuzz/findings/$t" ] && inputs+=("fuzz/findings/$t")
  [ -d "fuzz/corpus/$t" ] && inputs+=("fuzz/corpus/$t")
  if [ "$mode" = replay ]; then
    # the inputs it finds go to a folder of this run's own, begun empty
    grown="$build/explore/$t"
    rm -rf "$grown"
    order=(-seed="$seed")
  else
    grown="$build/corpus/$t"  # (kept: the next long run goes on from it)
  fi
  mkdir -p "$grown"
  # a target whose input holds words compared inside Qt (which is not instrumented) has them listed
  [ -f "fuzz/$t.dict" ] && dict=(-dict="fuzz/$t.dict")
  # The targets lower the picture cap to 128 MiB: an allocation beyond 512 MB is a size that
  # escaped the check against the cap. A single input may take 25 s at most. libFuzzer runs
  # every input of the folders first (a finding among them fails the run), then explores.
  if ! "$build/fuzz_$t" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -malloc_limit_mb=512 \
       -max_len=65536 -print_final_stats=1 -artifact_prefix="$build/artifacts/$t-" "${dict[@]}" "${order[@]}" \
       "$grown" "${inputs[@]}" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz_$t: FINDING (see $log and $build/artifacts/)" >&2
    return 1
  fi
  local runs replayed
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
  replayed=$(grep -o 'INFO: seed corpus: files: [0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
  echo "fuzz_$t: $replayed inputs replayed, $runs executions in ${seconds}s, no finding"
}
export -f run_target
export build seeds seconds mode seed
if [ "$mode" = replay ]; then
  echo "== ${#targets[@]} fuzz targets: their inputs replayed, then ${seconds}s each from seed $seed, $fuzz_jobs at a time"
else
  echo "== ${#targets[@]} fuzz targets for ${seconds}s each, $fuzz_jobs at a time"
fi
# xargs exits non-zero when any target had a finding; every target still runs its time
printf '%s\0' "${targets[@]}" | xargs -0 -P "$fuzz_jobs" -I{} bash -c 'run_target "$1"' _ {}
