# Sourced by the jobs that run Wine in the guest (POSIX sh): the prefix made at
# the image's first boot, quiet Wine, and a virtual display for user32.
export WINEPREFIX=/root/.wine WINEARCH=win32 WINEDEBUG=-all
# No desktop menus, no offers to install .NET or a browser engine, and a crash
# ends the program at once rather than waiting in the debugger.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d;winedbg.exe=d"
export DISPLAY=:99
Xvfb :99 -screen 0 1024x768x24 -nolisten tcp >/tmp/xvfb.log 2>&1 &
n=0
until [ -S /tmp/.X11-unix/X99 ]; do
    n=$((n + 1))
    if [ $n -gt 300 ]; then
        echo "wine-vm: Xvfb did not start:" >&2
        cat /tmp/xvfb.log >&2
        exit 125
    fi
    sleep 0.1
done
