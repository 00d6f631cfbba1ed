#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite headless.
#   scripts/test.sh           normal build
#   scripts/test.sh --asan    under AddressSanitizer + UndefinedBehaviorSanitizer
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
dir=$("$root/scripts/build.sh" "$@" | tail -n 1)
export SDL_VIDEODRIVER=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp}
# The leak checker stops every thread to scan memory; Mesa's software rasteriser threads can
# crash that stop, so under the sanitizers the rasteriser draws on the calling thread.
if [ "${1:-}" = "--asan" ]; then export LP_NUM_THREADS=${LP_NUM_THREADS:-0}; fi
jobs=$(nproc 2>/dev/null || echo 4)
# The leak checker's own tracer now and then dies while it stops a 3D test at exit ("Tracer
# caught signal 11") after the test has passed; under the sanitizers a failed test gets one rerun.
repeat=()
if [ "${1:-}" = "--asan" ]; then repeat=(--repeat until-pass:2); fi
ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600 "${repeat[@]}"
