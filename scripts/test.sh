#!/usr/bin/env bash
# Builds both targets and runs every test: the knob/render race under
# ThreadSanitizer, then the unit and host-level tests (the Windows build under
# Wine where this machine can run it).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

bash "$top/scripts/build.sh"
echo "== ThreadSanitizer: knob turns against renders"
bash "$top/scripts/tsan.sh"
echo "== unit and host-level tests"
cd "$top/build/linux"
ctest --output-on-failure -j"$(nproc)"
