#!/usr/bin/env bash
# The libFuzzer targets (tests/fuzz), built with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into build/fuzz, each run for a bounded time from
# its seed corpus in tests/fuzz/corpus. A crash, leak or failed check fails the
# run and leaves the input in build/fuzz/artifacts.
# Usage: scripts/fuzz.sh [SECONDS]   build, then run each target SECONDS (30)
#        scripts/fuzz.sh build        build only
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/fuzz"
targets=(host_calls skin)
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
flags+=" -fsanitize-coverage-ignorelist=$root/tests/fuzz/coverage_ignore.txt"
flags+=" -fsanitize-ignorelist=$root/tests/fuzz/sanitizer_ignore.txt"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
      -DVELOSCA_FUZZ=ON -DVELOSCA_TESTS=OFF -DVELOSCA_BENCH=OFF \
      -DVELOSCA_SKIN_SVG="$root/tests/fuzz/host_skin.svg" \
      -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
      -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/%/_fuzzer}" >/dev/null
[ "${1:-}" = build ] && exit 0

seconds=${1:-30}
mkdir -p "$build/artifacts"
for target in "${targets[@]}"; do
    # New finds go to a scratch copy: the corpus in the repository stays as it is.
    work="$build/corpus/$target"
    rm -rf "$work" && mkdir -p "$work"
    cp "$root/tests/fuzz/corpus/$target"/* "$work/"
    dict=()
    [ -f "$root/tests/fuzz/$target.dict" ] && dict=(-dict="$root/tests/fuzz/$target.dict")
    echo "== fuzzing $target for $seconds s"
    ASAN_OPTIONS="detect_leaks=1 ${ASAN_OPTIONS:-}" \
        "$build/${target}_fuzzer" "${dict[@]}" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" "$work" 2>"$build/$target.log" ||
        { tail -n 60 "$build/$target.log" >&2; echo "fuzz.sh: $target failed; see $build/$target.log" >&2; exit 1; }
    grep -E '^stat::number_of_executed_units' "$build/$target.log" | sed "s/^/$target /"
done
