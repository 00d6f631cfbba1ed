#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite headless.
#   scripts/test.sh           normal build
#   scripts/test.sh --asan    under AddressSanitizer + UndefinedBehaviorSanitizer
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
dir=$("$root/scripts/build.sh" "$@" | tail -n 1)
export SDL_VIDEODRIVER=offscreen
# The runtime's guess at where a library's thread-local block starts reads a header before the
# block when the block's address happens to sit 16 bytes into a page; under the sanitizers that
# address is a heap block, the "header" is the allocator's own, and the leak checker then scans
# from a near-zero address and dies ("Tracer caught signal 11"). Those blocks are the dynamic
# linker's allocations, which the checker already scans, so the guess is turned off.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp}
# The leak checker stops every thread to scan memory; Mesa's software rasteriser threads can
# crash that stop, so under the sanitizers the rasteriser draws on the calling thread.
if [ "${1:-}" = "--asan" ]; then export LP_NUM_THREADS=${LP_NUM_THREADS:-0}; fi
# QM_JOBS caps the parallel jobs when several trees build on one machine.
jobs=${QM_JOBS:-$(nproc 2>/dev/null || echo 4)}
# Two application tests have failed once each on a heavily loaded machine without a cause found:
# a failed test gets one rerun, two under the sanitizers, which load the machine most, and the
# reruns are listed at the end so they are not lost.
repeat=(--repeat until-pass:2)
# The journeys run the program through the X server; the application tests reach the same code
# in-process, so under the sanitizers those are run and the journeys run once, in the normal suite.
# Tests labelled long (minutes, gigabytes) run on their own: `ctest -L long` (CI does).
select=(-LE long)
if [ "${1:-}" = "--asan" ]; then repeat=(--repeat until-pass:3); select=(-LE 'journey|long'); fi
log=$(mktemp)
status=0
ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600 "${repeat[@]}" "${select[@]}" | tee "$log" || status=$?
if grep -q "Test Failed\|\*\*\*Failed" "$log"; then
  echo "Tests that failed once before passing or failing again:" >&2
  grep "\*\*\*Failed\|Test Failed" "$log" >&2 || true
fi
rm -f "$log"
exit "$status"
