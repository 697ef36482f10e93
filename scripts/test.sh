#!/usr/bin/env bash
# Builds both targets and runs every test: the unit tests under ThreadSanitizer
# and under AddressSanitizer with UndefinedBehaviorSanitizer, the fuzz targets
# for a bounded time, and the unit and host-level tests (the Windows build under
# Wine), side by side.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=parallel.sh
. "$top/scripts/parallel.sh"

start=$SECONDS
bash "$top/scripts/build.sh" --tests
# The Wine session that the Windows runs share ends with this script.
trap 'bash "$top/scripts/wine-run.sh" --stop; rm -rf "$job_dir"' EXIT
echo "== built in $((SECONDS - start)) s"

jobs_start "unit tests under ThreadSanitizer" bash "$top/scripts/sanitize.sh" thread run
jobs_start "unit tests under AddressSanitizer and UndefinedBehaviorSanitizer" bash "$top/scripts/sanitize.sh" address run
jobs_start "fuzz targets, 30 s each" bash "$top/scripts/fuzz.sh" 30
# Last, so that its summary closes the output.
jobs_start "unit and host-level tests" bash -c "cd '$top/build/linux' && ctest --output-on-failure -j$(nproc)"
jobs_wait
