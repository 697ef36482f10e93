# The DLL under Wine and the native library render the same input to the same bytes.
. "$(dirname "$0")/common.bash"
work=$(mktemp -d "$LINUX_DIR/render.XXXXXX")
trap 'rm -rf "$work"' EXIT
python3 "$(dirname "$0")/../../scripts/demo_signal.py" "$work/dry.wav" || fail "no demo signal"
args=(--tail 2 --block 333 --set 1=0.6 5=0.5 6=0.9)
"$LINUX_DIR/velosca-host" render "$LINUX_DIR/velosca.so" "$work/dry.wav" "$work/native.wav" "${args[@]}" ||
    fail "native render exited $?"
wine_run /dev/null "$WIN32_DIR/velosca-host.exe" render "$WIN32_DIR/velosca.dll" "$work/dry.wav" "$work/windows.wav" \
    "${args[@]}" || fail "render under Wine exited $?"
cmp "$work/native.wav" "$work/windows.wav" || fail "the two builds render differently"
