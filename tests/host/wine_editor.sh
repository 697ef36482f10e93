# The DLL's editor in a real window under Wine, worked with real mouse and key
# input (tests/wine/editor_host_test.cpp); its screenshots stay in the build.
. "$(dirname "$0")/common.bash"
shots="$WIN32_DIR/screenshots"
rm -rf "$shots"
mkdir -p "$shots"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
wine_run "$log" "$WIN32_DIR/velosca-editor-test.exe" "$WIN32_DIR/velosca.dll" "$shots"
status=$?
cat "$log"
[ $status -eq 0 ] || fail "the editor test under Wine exited $status (screenshots in $shots)"
