#!/usr/bin/env bash
# Configures and builds one build tree.
#   scripts/build.sh [--asan] [--fuzz] [--debug]   builds build/, build-asan/ or build-fuzz/
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=build
# The normal tree fails on a warning (GCC), so that none creeps in.
args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_WERROR=ON)
for a in "$@"; do
  case "$a" in
    --asan) dir=build-asan; args=(-DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=ON -DQM_BENCH=OFF) ;;
    --fuzz) dir=build-fuzz
            args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_FUZZ=ON -DQM_BENCH=OFF
                  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
                  "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
                  "-DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
                  # A crash report needs lines, not variables, and line tables build much faster.
                  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -gline-tables-only -DNDEBUG"
                  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -gline-tables-only -DNDEBUG") ;;
    --debug) dir=build-debug; args=(-DCMAKE_BUILD_TYPE=Debug) ;;
    *) echo "build.sh: unknown option $a" >&2; exit 2 ;;
  esac
done
# QM_JOBS caps the parallel jobs when several trees build on one machine.
jobs=${QM_JOBS:-$(nproc 2>/dev/null || echo 4)}
# Paths relative to the checkout, so a clone elsewhere (or a second tree) reuses the compiler cache.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
# A tree configured with these options is not configured again: ninja reruns cmake itself when a
# CMakeLists.txt changes.
options="$root/$dir/.configured-with"
if [[ ! -f "$root/$dir/build.ninja" || ! -f "$options" || "$(cat "$options")" != "${args[*]}" ]]; then
  cmake -S "$root" -B "$root/$dir" -G Ninja "${args[@]}" >/dev/null
  printf '%s' "${args[*]}" >"$options"
fi
target=()
[[ "$dir" == build-fuzz ]] && target=(fuzzers)
# The build's own output goes to stderr: callers read the tree's path from the last line of stdout.
if command -v ninja >/dev/null; then
  ninja -C "$root/$dir" -j "$jobs" "${target[@]}" >&2
else
  cmake --build "$root/$dir" -j "$jobs" ${target[@]+--target "${target[@]}"} >&2
fi
echo "$root/$dir"
