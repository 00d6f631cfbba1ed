#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer and runs each for a while.
#   scripts/fuzz.sh [seconds-per-target]     (default 20)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
secs=${1:-20}
# Same leak rules as the test suite: libraries that keep caches for the process's life.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp}
# Undefined behaviour ends the run like a crash, so the input that caused it is kept.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1:abort_on_error=1}
"$root/scripts/setup.sh"
dir=$("$root/scripts/build.sh" --fuzz | tail -n 1)
status=0
for f in "$dir"/fuzz/fuzz_*; do
  [[ -x "$f" && -f "$f" ]] || continue
  name=$(basename "$f")
  work="$dir/corpus/$name"
  # Crash, slow and leak inputs go to the build tree, never into the checkout.
  artifacts="$dir/artifacts/$name"
  mkdir -p "$work" "$artifacts"
  seeds="$root/fuzz/corpus/${name#fuzz_}"
  echo "== $name (${secs}s)"
  if ! "$f" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
        -artifact_prefix="$artifacts/" \
        "$work" $( [[ -d "$seeds" ]] && echo "$seeds" ) >"$dir/$name.log" 2>&1; then
    echo "$name FAILED; last lines of $dir/$name.log:"; tail -n 40 "$dir/$name.log"; status=1
  fi
done
exit $status
