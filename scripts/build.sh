#!/usr/bin/env bash
# Installs what is missing, then builds the native test bed (build/linux) and the
# Windows plug-in (build/win32) side by side; with --tests, also the unit tests
# under each sanitizer and the fuzz targets, in the same go.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
# shellcheck source=parallel.sh
. "$top/scripts/parallel.sh"

bash "$top/scripts/install-deps.sh"
# The first configure fetches the SVG libraries that every build shares.
cmake -S "$top" -B "$top/build/linux" -DCMAKE_BUILD_TYPE=Release >/dev/null
jobs_start "native build" cmake --build "$top/build/linux" -j"$jobs"
jobs_start "Windows build" bash -c "cmake -S '$top' -B '$top/build/win32' -DCMAKE_TOOLCHAIN_FILE='$top/cmake/mingw-i686.cmake' \
    -DCMAKE_BUILD_TYPE=Release >/dev/null && cmake --build '$top/build/win32' -j$jobs"
if [ "${1:-}" = --tests ]; then
    jobs_start "ThreadSanitizer build" bash "$top/scripts/sanitize.sh" thread build
    jobs_start "AddressSanitizer build" bash "$top/scripts/sanitize.sh" address build
    jobs_start "fuzz targets build" bash "$top/scripts/fuzz.sh" build
fi
jobs_wait
