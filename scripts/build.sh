#!/usr/bin/env bash
# Installs what is missing, then builds the native test bed (build/linux) and the
# Windows plug-in (build/win32).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

bash "$top/scripts/install-deps.sh"
cmake -S "$top" -B "$top/build/linux" -DCMAKE_BUILD_TYPE=Release
cmake --build "$top/build/linux" -j"$jobs"
cmake -S "$top" -B "$top/build/win32" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-i686.cmake" -DCMAKE_BUILD_TYPE=Release
cmake --build "$top/build/win32" -j"$jobs"
