#!/usr/bin/env bash
# Installs the Debian packages that the builds and tests need; skips what is already there.
set -euo pipefail

# Builds and tests: cmake, the two compilers, GoogleTest and Google Benchmark.
# dpkg-dev unpacks the SVG libraries' Debian sources (scripts/fetch-svg-deps.sh);
# zlib writes the editor's PNG; Wine and Xvfb run the Windows build. Where the
# kernel refuses 32-bit programs, the Windows build runs in a VM of 32-bit
# Debian (scripts/wine-vm) that debootstrap, qemu, e2fsprogs, kmod and cpio make and boot.
need=(cmake make g++ pkg-config libgtest-dev libbenchmark-dev
      g++-mingw-w64-i686 binutils-mingw-w64-i686 wine wine32:i386 xvfb xauth
      dpkg-dev xz-utils zlib1g-dev python3
      debootstrap gpgv debian-archive-keyring qemu-system-x86 e2fsprogs kmod cpio)

missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=; [ "$(id -u)" -eq 0 ] || SUDO=sudo
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
