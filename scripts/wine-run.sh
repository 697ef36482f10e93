#!/usr/bin/env bash
# Runs a program of the Windows build under 32-bit Wine, in the project's own
# prefix, with the program's exit status and CR-free output.
# Exits 77 when this machine can't run 32-bit Windows programs; the reason goes
# to stderr and is remembered for the rest of the build.
# Usage: wine-run.sh PROGRAM.exe [ARG ...]
set -uo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
state="$top/build/wine"
mkdir -p "$state"
export WINEPREFIX="$state/prefix" WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
verdict="$state/verdict"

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

probe() {
    command -v wine >/dev/null || unavailable "wine is not installed"
    local loader=/usr/lib/wine/wine
    [ -x "$loader" ] || unavailable "32-bit Wine (wine32:i386) is not installed"
    # The kernel itself must run 32-bit x86 processes.
    timeout 60 "$loader" --version >/dev/null 2>&1 ||
        unavailable "this machine cannot run 32-bit x86 programs (its kernel refuses them)"
    timeout 600 "${display[@]}" wineboot -i >"$state/wineboot.log" 2>&1 ||
        unavailable "wineboot did not set up a prefix within 10 minutes (see $state/wineboot.log)"
    # A Windows program of our own must start and end promptly.
    local hello="$top/build/win32/velosca-host.exe"
    [ -f "$hello" ] || unavailable "the Windows build is missing ($hello)"
    timeout 180 "${display[@]}" wine "$hello" >/dev/null 2>&1
    [ $? -eq 1 ] || unavailable "Wine did not run a Windows program within 3 minutes"
    echo ok >"$verdict"
}

exec 9>"$state/.lock"
flock 9
[ -f "$verdict" ] || probe
if [ "$(cat "$verdict")" != ok ]; then
    echo "wine-run: $(cat "$verdict")" >&2
    exit 77
fi
flock -u 9

[ $# -ge 1 ] || exit 0
set -o pipefail
timeout 900 "${display[@]}" wine "$@" | tr -d '\r'
