#!/usr/bin/env bash
# Fetches qemu's user-mode emulator for 32-bit x86 (qemu-i386, statically
# linked) from this release's backports, where it is recent enough to start a
# 32-bit Wine process in about a second; the release's own takes a minute.
# It comes through a private apt configuration (scripts/private-apt.sh) and is
# only unpacked, not installed: nothing on the machine changes.
# Usage: fetch-qemu-user.sh DEST   (e.g. build/deps; prints the emulator's path)
set -euo pipefail

dest=${1:?usage: fetch-qemu-user.sh DEST}
mkdir -p "$dest"
dest=$(cd "$dest" && pwd)
emulator="$dest/qemu-user/usr/bin/qemu-i386"
stamp="$dest/qemu-user.done"

exec 9>"$dest/.qemu-fetch.lock"
flock 9
if [ ! -f "$stamp" ]; then
    # shellcheck source=private-apt.sh
    . "$(dirname "$0")/private-apt.sh"
    download="$dest/qemu-download"
    rm -rf "$download"
    mkdir -p "$download"
    arch=$(dpkg --print-architecture)
    echo "fetch-qemu-user: fetching qemu-user ($codename-backports) from $mirror" >&2
    private_apt_init "$download" "deb [arch=$arch signed-by=$keyring] $mirror $codename-backports main" >&2
    (cd "$download" && private_apt download qemu-user) >&2
    rm -rf "$dest/qemu-user"
    dpkg -x "$download"/qemu-user_*.deb "$dest/qemu-user"
    private_apt_done
    [ -x "$emulator" ] || { echo "fetch-qemu-user: no qemu-i386 in the package" >&2; exit 1; }
    ls "$download" >"$stamp"
    rm -rf "$download"
fi
echo "$emulator"
