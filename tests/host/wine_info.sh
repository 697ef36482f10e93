# The DLL under Wine tells a host exactly what the native library does.
. "$(dirname "$0")/common.bash"
native=$("$LINUX_DIR/velosca-host" info "$LINUX_DIR/velosca.so") || fail "native info exited $?"
windows=$(mktemp)
trap 'rm -f "$windows"' EXIT
wine_run "$windows" "$WIN32_DIR/velosca-host.exe" info "$WIN32_DIR/velosca.dll" || fail "info under Wine exited $?"
diff <(echo "$native") "$windows" || fail "the two builds differ"
