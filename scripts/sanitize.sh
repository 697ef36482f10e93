#!/usr/bin/env bash
# Builds the unit tests with a sanitizer and runs them; any report fails the run.
# Usage: scripts/sanitize.sh thread|address [build|run]   (address includes
# undefined behaviour; without a second word, both steps)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:?usage: sanitize.sh thread|address [build|run]}
step=${2:-all}
case "$kind" in
    thread) flags="-fsanitize=thread" ;;
    address) flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" ;;
    *) echo "sanitize.sh: unknown sanitizer '$kind'" >&2; exit 2 ;;
esac
build="$root/build/sanitize-$kind"
if [ "$step" != run ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELOSCA_BENCH=OFF \
          -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
          -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" >/dev/null
    cmake --build "$build" -j"$(nproc)" --target velosca-tests >/dev/null
fi
if [ "$step" != build ]; then
    # A few shards side by side: sanitized tests run several times slower.
    shards=$(( $(nproc) / 4 > 1 ? $(nproc) / 4 : 1 ))
    logs=$(mktemp -d)
    trap 'rm -rf "$logs"' EXIT
    pids=()
    for ((i = 0; i < shards; i++)); do
        GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$i \
        TSAN_OPTIONS="halt_on_error=1 ${TSAN_OPTIONS:-}" ASAN_OPTIONS="detect_leaks=1 ${ASAN_OPTIONS:-}" \
            "$build/velosca-tests" --gtest_brief=1 >"$logs/$i" 2>&1 &
        pids+=($!)
    done
    failed=0
    for ((i = 0; i < shards; i++)); do
        wait "${pids[$i]}" || failed=1
        cat "$logs/$i"
    done
    exit $failed
fi
