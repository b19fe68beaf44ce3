#!/usr/bin/env bash
# Prints, after a CTest run that failed, what each failed test said of its failure: the first few
# assertions with their traces, or a sanitizer's first report, or else the last lines it printed.
# The whole output is in the run's log above; a run whose log is cut to its end still shows why.
# Usage: scripts/failure-digest.sh <build folder>
set -uo pipefail
log="$1/Testing/Temporary/LastTest.log"
[ -r "$log" ] || exit 0
echo "== why the failed tests failed (their whole output is above)"
awk '
  function flush_failed() {
    print "-- " name " (" took ")"
    if (n == 0) {
      start = tail_n > 10 ? tail_n - 10 : 0
      for (i = start + 1; i <= tail_n; ++i) print "   " tail[i]
    } else {
      for (i = 1; i <= n; ++i) print "   " kept[i]
    }
  }
  /^[0-9]+\/[0-9]+ Test: / { sub(/^[0-9]+\/[0-9]+ Test: /, ""); name = $0; n = 0; tail_n = 0;
                             failures = 0; taking = 0; inout = 0; next }
  /^Output:$/ { inout = 2; next }
  inout == 2 { inout = 1; next }  # (the rule under "Output:")
  /^<end of output>$/ { inout = 0; next }
  /^Test time = / { took = $0; sub(/^Test time = +/, "", took); next }
  /^Test Failed/ { flush_failed(); next }
  # (a line every process of a test may print, each decoding process among them: not the why)
  inout && /^QStandardPaths: XDG_RUNTIME_DIR not set/ { next }
  inout {
    tail[++tail_n] = $0
    if ($0 ~ /: Failure$/ || $0 ~ /ERROR: (Address|Leak|Memory|Thread)Sanitizer/ || $0 ~ /runtime error:/) {
      if (++failures <= 3) { taking = 14 }
    }
    if (taking > 0 && n < 45) { kept[++n] = $0; --taking }
    if ($0 ~ /^\[  FAILED  \]/) { taking = 0 }  # (an assertion ends at the verdict on its test)
  }
' "$log"
