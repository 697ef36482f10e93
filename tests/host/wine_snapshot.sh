# velosca-host snapshot under Wine shows the DLL's editor on the real window
# system, opened and resized by a real corner drag, with the same pixels as the
# native build on the stand-in.
. "$(dirname "$0")/common.bash"
work=$(mktemp -d "$LINUX_DIR/wine-snapshot.XXXXXX")
trap 'rm -rf "$work"' EXIT
for size in 400 250; do
    args=(--set 0=1 4=0.25)
    [ $size = 400 ] || args+=(--size $size)
    "$LINUX_DIR/velosca-host" snapshot "$LINUX_DIR/velosca.so" "$work/native.png" "${args[@]}" ||
        fail "native snapshot exited $?"
    wine_run /dev/null "$WIN32_DIR/velosca-host.exe" snapshot "$WIN32_DIR/velosca.dll" "$work/windows.png" "${args[@]}" ||
        fail "snapshot under Wine exited $?"
    [ "$(python3 "$(dirname "$0")/png_size.py" "$work/windows.png")" = "$size x $size" ] ||
        fail "under Wine the editor showed $(python3 "$(dirname "$0")/png_size.py" "$work/windows.png")"
    cmp "$work/native.png" "$work/windows.png" || fail "at $size the two builds show different pixels"
done
