#!/usr/bin/env bash
# Builds the tests with ThreadSanitizer and runs the ones where knob turns from a
# host thread meet the editor's renders. Fails on any report.
# Usage: scripts/tsan.sh [BUILD_DIR]   (default build/tsan)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/tsan}
flags=-fsanitize=thread
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELOSCA_BENCH=OFF \
      -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
      -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" >/dev/null
cmake --build "$build" -j"$(nproc)" --target velosca-tests >/dev/null
TSAN_OPTIONS="halt_on_error=1 ${TSAN_OPTIONS:-}" "$build/velosca-tests" --gtest_filter='KnobRace.*:Knobs.*'
