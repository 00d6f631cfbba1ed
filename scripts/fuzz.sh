#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer and runs each for a while, a few at once.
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
# Each target may take 2 GB and one core; run as many at once as memory and cores allow, at most 8.
mem_gb=$(( $(awk '/MemAvailable/ {print $2}' /proc/meminfo) / 1024 / 1024 ))
jobs=$(( mem_gb / 3 )); cores=$(nproc)
(( cores < jobs )) && jobs=$cores
(( jobs > 8 )) && jobs=8
(( jobs < 1 )) && jobs=1
run_one() {
  local f=$1 name work artifacts seeds
  name=$(basename "$f")
  work="$dir/corpus/$name"
  # Crash, slow and leak inputs go to the build tree, never into the checkout.
  artifacts="$dir/artifacts/$name"
  mkdir -p "$work" "$artifacts"
  seeds="$root/fuzz/corpus/${name#fuzz_}"
  # The work corpus kept from earlier runs is minimised first (the smallest inputs that keep its
  # and the seeds' coverage): grown from large damaged seeds it holds many large inputs, and
  # every run would mutate those at a few inputs a second.
  if [[ -n "$(ls -A "$work")" ]]; then
    rm -rf "$work.min" && mkdir -p "$work.min"
    if "$f" -merge=1 -timeout=10 -rss_limit_mb=2048 "$work.min" "$work" \
          $( [[ -d "$seeds" ]] && echo "$seeds" ) >"$dir/$name.merge.log" 2>&1; then
      rm -rf "$work" && mv "$work.min" "$work"
    else
      rm -rf "$work.min"
    fi
  fi
  if "$f" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
        -artifact_prefix="$artifacts/" \
        "$work" $( [[ -d "$seeds" ]] && echo "$seeds" ) >"$dir/$name.log" 2>&1; then
    echo "== $name (${secs}s) ok"
  else
    echo "$name FAILED; last lines of $dir/$name.log:"; tail -n 40 "$dir/$name.log"; return 1
  fi
}
export -f run_one
export dir root secs
status=0
find "$dir/fuzz" -maxdepth 1 -name 'fuzz_*' -type f -executable -print0 | sort -z |
  xargs -0 -P "$jobs" -I{} bash -c 'run_one "$1"' _ {} || status=1
exit $status
