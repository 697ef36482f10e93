#!/usr/bin/env bash
# Runs a program of the Windows build under 32-bit Wine, with the program's exit
# status and CR-free output. Where this machine's kernel runs 32-bit x86
# programs, Wine runs here in the project's own prefix; where it refuses them,
# in a small 32-bit Debian under qemu's software emulation (scripts/wine-vm,
# built on first use, which takes some ten minutes), where paths inside the
# project mean what they mean here.
# Exits 77 when neither can be done; the reason goes to stderr and is
# remembered for the rest of the build.
# Usage: wine-run.sh PROGRAM.exe [ARG ...]
set -uo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
state="$top/build/wine"
mkdir -p "$state"
export WINEPREFIX="$state/prefix" WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
# "direct", "vm", or why neither works.
verdict="$state/route"
hello="$top/build/win32/velosca-host.exe"

unavailable() {
    echo "$1" >"$verdict"
    echo "wine-run: $1" >&2
    exit 77
}

# A display for user32, when none is given.
display=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    display=(xvfb-run -a)
fi

probe_direct() {
    command -v wine >/dev/null || unavailable "wine is not installed"
    timeout 600 "${display[@]}" wineboot -i >"$state/wineboot.log" 2>&1 ||
        unavailable "wineboot did not set up a prefix within 10 minutes (see $state/wineboot.log)"
    # A Windows program of our own must start and end promptly.
    timeout 180 "${display[@]}" wine "$hello" >/dev/null 2>&1
    [ $? -eq 1 ] || unavailable "Wine did not run a Windows program within 3 minutes"
    echo direct >"$verdict"
}

probe_vm() {
    local why="this machine cannot run 32-bit x86 programs (its kernel refuses them, or wine32:i386 is missing)"
    command -v qemu-system-i386 >/dev/null ||
        unavailable "$why, and qemu-system-i386 is not installed to run them in a VM"
    bash "$top/scripts/wine-vm/build-image.sh" ||
        unavailable "$why, and the Wine VM could not be built (see $top/build/wine-vm/build.log)"
    bash "$top/scripts/wine-vm/run.sh" "$hello" >/dev/null 2>"$state/wine-vm-probe.log"
    [ $? -eq 1 ] || unavailable "the Wine VM did not run a Windows program (see $state/wine-vm-probe.log)"
    echo vm >"$verdict"
}

exec 9>"$state/.lock"
flock 9
if [ ! -f "$verdict" ]; then
    # Not a verdict on this machine: the probe runs again once the build is there.
    if [ ! -f "$hello" ]; then
        echo "wine-run: the Windows build is missing ($hello)" >&2
        exit 77
    fi
    # The kernel itself must run 32-bit x86 processes for Wine to run here.
    if [ -x /usr/lib/wine/wine ] && timeout 60 /usr/lib/wine/wine --version >/dev/null 2>&1; then
        probe_direct
    else
        probe_vm
    fi
fi
route=$(cat "$verdict")
if [ "$route" = vm ]; then
    # Brings the VM up to date with its scripts; does nothing when it is.
    bash "$top/scripts/wine-vm/build-image.sh" || {
        echo "wine-run: the Wine VM could not be brought up to date (see $top/build/wine-vm/build.log)" >&2
        exit 77
    }
elif [ "$route" != direct ]; then
    echo "wine-run: $route" >&2
    exit 77
fi
flock -u 9

[ $# -ge 1 ] || exit 0
if [ "$route" = vm ]; then
    exec bash "$top/scripts/wine-vm/run.sh" "$@"
fi
timeout 900 "${display[@]}" wine "$@" | tr -d '\r'
