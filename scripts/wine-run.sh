#!/usr/bin/env bash
# Runs a program of the Windows build under 32-bit Wine, with the program's exit
# status and CR-free output.
#
# Two routes, chosen once per build folder:
#   direct     the kernel runs 32-bit x86 programs: Wine's own 32-bit loader in a
#              32-bit prefix.
#   qemu-user  the kernel refuses them: Debian's 64-bit Wine runs its wineserver
#              and helpers natively and starts each 32-bit Windows process in its
#              32-bit loader under qemu-user (scripts/fetch-qemu-user.sh).
# Wine 8 starts a 32-bit process through "wine-preloader" beside the loader it
# runs from. For the qemu-user route the 64-bit loader runs from a folder of our
# own (build/wine/loader) whose wine-preloader hands the 32-bit loader to
# qemu-i386; nothing outside the build folder changes.
#
# Every run shares one wineserver (kept for a while after the last program) and,
# unless DISPLAY is set, one Xvfb display that a watcher ends with the server.
#   wine-run.sh PROGRAM.exe [ARG ...]
#   wine-run.sh --stop      ends the wineserver and the display now
# Exits 77 when Wine can't run here; the reason goes to stderr and is remembered
# for the rest of the build.
set -uo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
state="$top/build/wine"
mkdir -p "$state"
export WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
verdict="$state/route"
idle_seconds=300

unavailable() {
    echo "$1" >"$verdict"
    echo "wine-run: $1" >&2
    exit 77
}

# The loader, wineserver and prefix of a route.
use_route() {
    case "$1" in
        direct)
            wine=/usr/lib/wine/wine
            wineserver=/usr/lib/wine/wineserver64
            [ -x "$wineserver" ] || wineserver=/usr/lib/wine/wineserver32
            export WINEPREFIX="$state/prefix32" WINEARCH=win32
            ;;
        qemu-user)
            wine="$state/loader/lib/wine/wine64"
            wineserver=/usr/lib/wine/wineserver64
            export WINEPREFIX="$state/prefix64" WINEARCH=win64
            ;;
    esac
    export WINESERVER="$wineserver"
}

# The 64-bit loader finds Wine's libraries and data relative to its own path, so
# the copy sits in the same layout, linked to the real folders.
make_loader() {
    local emulator=$1 dir="$state/loader"
    rm -rf "$dir"
    mkdir -p "$dir/lib/wine" "$dir/share"
    cp /usr/lib/wine/wine64 "$dir/lib/wine/wine64"
    ln -s /usr/lib/wine/wineserver64 "$dir/lib/wine/wineserver"
    ln -s /usr/lib/x86_64-linux-gnu "$dir/lib/x86_64-linux-gnu"
    ln -s /usr/share/wine "$dir/share/wine"
    cat >"$dir/lib/wine/wine-preloader" <<EOF
#!/bin/sh
# Called as: wine-preloader LOADER ARG...; the 32-bit loader runs under qemu-user.
shift
exec "$emulator" /usr/lib/wine/wine "\$@"
EOF
    chmod +x "$dir/lib/wine/wine-preloader"
}

choose_route() {
    [ -x /usr/lib/wine/wine ] || unavailable "wine32:i386 is not installed (scripts/install-deps.sh installs it)"
    if timeout 60 /usr/lib/wine/wine --version >/dev/null 2>&1; then
        use_route direct
        echo direct
        return
    fi
    [ -x /usr/lib/wine/wine64 ] ||
        unavailable "this kernel refuses 32-bit programs and wine64 is not installed for the qemu-user route"
    local emulator
    emulator=$(bash "$top/scripts/fetch-qemu-user.sh" "$top/build/deps") ||
        unavailable "this kernel refuses 32-bit programs and qemu-user could not be fetched"
    make_loader "$emulator"
    use_route qemu-user
    echo qemu-user
}

# A display of our own unless the caller has one. It stays up between programs
# (a window made while it shut down would fail) and ends with the wineserver.
start_display() {
    [ -n "${DISPLAY:-}" ] && return
    local n
    if [ -f "$state/display" ] && kill -0 "$(cat "$state/xvfb.pid" 2>/dev/null)" 2>/dev/null; then
        export DISPLAY=":$(cat "$state/display")"
        return
    fi
    command -v Xvfb >/dev/null || unavailable "Xvfb is not installed"
    for n in $(seq 90 190); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || break
    done
    setsid Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 9>&- &
    echo $! >"$state/xvfb.pid"
    echo "$n" >"$state/display"
    for _ in $(seq 100); do
        [ -e "/tmp/.X11-unix/X$n" ] && break
        sleep 0.05
    done
    export DISPLAY=":$n"
}

# A wineserver that outlives each program, started with its output elsewhere:
# the helper processes it keeps would otherwise hold the caller's pipes open.
start_server() {
    if kill -0 "$(cat "$state/wineserver.pid" 2>/dev/null)" 2>/dev/null; then
        return
    fi
    mkdir -p "$WINEPREFIX"
    setsid "$wineserver" -f -p"$idle_seconds" </dev/null >/dev/null 2>&1 9>&- &
    echo $! >"$state/wineserver.pid"
    [ -f "$state/xvfb.pid" ] && ! kill -0 "$(cat "$state/watcher.pid" 2>/dev/null)" 2>/dev/null && start_watcher
    # Starts the session's services, which stay with the server (and, the first time, makes the prefix).
    timeout 600 "$wine" wineboot -i </dev/null >"$state/wineboot.log" 2>&1 9>&- ||
        unavailable "wineboot did not start a Wine session (see $state/wineboot.log)"
}

# Ends our display once no wineserver of ours runs; checked under the lock, so a
# server started meanwhile keeps it.
start_watcher() {
    setsid bash -c '
        state=$1
        while :; do
            sleep 5
            kill -0 "$(cat "$state/wineserver.pid" 2>/dev/null)" 2>/dev/null && continue
            exec 9>"$state/.lock"
            flock 9
            kill -0 "$(cat "$state/wineserver.pid" 2>/dev/null)" 2>/dev/null && { flock -u 9; continue; }
            kill "$(cat "$state/xvfb.pid" 2>/dev/null)" 2>/dev/null
            rm -f "$state/xvfb.pid" "$state/display" "$state/watcher.pid"
            exit 0
        done' watcher "$state" </dev/null >/dev/null 2>&1 9>&- &
    echo $! >"$state/watcher.pid"
}

stop() {
    local pid
    for f in watcher wineserver xvfb; do
        pid=$(cat "$state/$f.pid" 2>/dev/null) && kill "$pid" 2>/dev/null
        rm -f "$state/$f.pid"
    done
    rm -f "$state/display"
}

exec 9>"$state/.lock"
flock 9
if [ "${1:-}" = --stop ]; then
    stop
    exit 0
fi
if [ -f "$verdict" ]; then
    route=$(cat "$verdict")
    case "$route" in
        direct | qemu-user) use_route "$route" ;;
        *) echo "wine-run: $route" >&2; exit 77 ;;
    esac
else
    route=$(choose_route) || exit 77
    use_route "$route"
fi
start_display
start_server
echo "$route" >"$verdict"
flock -u 9

[ $# -ge 1 ] || exit 0
exec 9>&-
timeout 900 "$wine" "$@" </dev/null | tr -d '\r'
exit "${PIPESTATUS[0]}"
