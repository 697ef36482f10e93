#!/usr/bin/env bash
# Installs the Debian packages that the builds and tests need, and says what it
# installs; skips what is already there.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

# Builds and tests: cmake, the two compilers, GoogleTest and Google Benchmark;
# clang with its sanitizer runtimes builds the fuzzers. dpkg-dev unpacks the SVG
# libraries' Debian sources (scripts/fetch-svg-deps.sh); stb writes PNG files;
# locales has the German locale source that the tests compile.
# The Windows build runs under Wine on an Xvfb display: 32-bit Wine where the
# kernel runs 32-bit programs, else 64-bit Wine whose 32-bit processes run
# under qemu-user (scripts/wine-run.sh), which needs both halves.
need=(cmake make g++ pkg-config libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
      g++-mingw-w64-i686 binutils-mingw-w64-i686 wine wine64 wine32:i386 libwine:i386 xvfb xauth
      dpkg-dev xz-utils zlib1g-dev libstb-dev python3 gpgv debian-archive-keyring locales)

missing=()
for p in "${need[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "install-deps: installing ${missing[*]}"
    SUDO=; [ "$(id -u)" -eq 0 ] || SUDO=sudo
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        echo "install-deps: enabling the i386 architecture for wine32"
        $SUDO dpkg --add-architecture i386
    fi
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -q
    $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Where the kernel refuses 32-bit programs, Wine's 32-bit processes need qemu-user
# (unpacked into the build folder, not installed).
if ! timeout 60 /usr/lib/wine/wine --version >/dev/null 2>&1; then
    bash "$top/scripts/fetch-qemu-user.sh" "$top/build/deps" >/dev/null
fi
