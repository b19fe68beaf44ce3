#!/usr/bin/env bash
# Builds the fuzz targets of our own decoders (fuzz/) with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, writes their seed corpus with our own savers, and runs each target
# for the given time. A finding (crash, sanitizer report, hang, an allocation past the limit)
# stops the script with a failure; its input is kept in build-fuzz/artifacts/.
#
#   scripts/fuzz.sh [seconds per target, default 600] [target ...]
#
# Targets: pcx psd tga metafile tiff open picture_field metadata drawing operations (all when none is
# named; operations runs every editing operation with parameters from its input). Each runs in a
# single process, so builds running beside it keep their cores. The corpus grown by earlier runs
# is kept in build-fuzz/corpus/ and reused.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
scripts/deps.sh

build=build-fuzz
CXX=clang++ cmake -S fuzz -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "${FUZZ_BUILD_JOBS:-4}"

seeds="$build/seeds"
rm -rf "$seeds"
"$build/make_seeds" "$seeds"

targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(pcx psd tga metafile tiff open picture_field metadata drawing operations)

# Qt's plugin and font caches live until exit by design: leak reports would only show those.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/artifacts" "$build/logs"
summary=()
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  mkdir -p "$corpus"
  log="$build/logs/$t.log"
  # a target whose input holds words compared inside Qt (which is not instrumented) has them listed
  dict=()
  [ -f "fuzz/$t.dict" ] && dict=(-dict="fuzz/$t.dict")
  echo "== fuzz_$t for ${seconds}s"
  # The targets lower the picture cap to 128 MiB: an allocation beyond 512 MB is a size that
  # escaped the check against the cap. A single input may take 25 s at most.
  if ! "$build/fuzz_$t" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -malloc_limit_mb=512 \
       -max_len=65536 -print_final_stats=1 -artifact_prefix="$build/artifacts/$t-" "${dict[@]}" \
       "$corpus" "$seeds/$t" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz_$t: FINDING (see $log and $build/artifacts/)" >&2
    exit 1
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
  summary+=("fuzz_$t: $runs executions in ${seconds}s, no finding")
done
printf '%s\n' "${summary[@]}"
