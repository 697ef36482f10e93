#!/usr/bin/env bash
# Installs the Debian packages that the builds and tests need; skips what is already there.
set -euo pipefail

need=(cmake make g++ pkg-config libgtest-dev libbenchmark-dev libpugixml-dev
      g++-mingw-w64-i686 binutils-mingw-w64-i686 wine wine32:i386 xvfb xauth
      dpkg-dev python3 zlib1g-dev)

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
