#!/usr/bin/env bash
# Builds both targets and runs every test: the unit tests under ThreadSanitizer
# and under AddressSanitizer with UndefinedBehaviorSanitizer, then the unit and
# host-level tests (the Windows build under Wine where this machine can run it).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

bash "$top/scripts/build.sh"
# The Wine session that the Windows runs share ends with this script.
trap 'bash "$top/scripts/wine-run.sh" --stop' EXIT
echo "== unit tests under ThreadSanitizer"
bash "$top/scripts/sanitize.sh" thread
echo "== unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
bash "$top/scripts/sanitize.sh" address
echo "== unit and host-level tests"
cd "$top/build/linux"
ctest --output-on-failure -j"$(nproc)"
