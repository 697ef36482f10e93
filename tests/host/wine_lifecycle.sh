# A hundred lives of the DLL under Wine with its editor opened each time, then a
# hundred loads and unloads: the GUI objects the process holds stay flat.
. "$(dirname "$0")/common.bash"
out=$(mktemp)
trap 'rm -f "$out"' EXIT
wine_run "$out" "$WIN32_DIR/velosca-lifecycle.exe" "$WIN32_DIR/velosca.dll" 100
status=$?
cat "$out"
[ $status -eq 0 ] || fail "lifecycle under Wine exited $status"
