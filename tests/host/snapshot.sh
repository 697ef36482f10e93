# velosca-host snapshot natively: the editor in a window of the host's on the
# stand-in window system, its size as opened and after a corner drag, and errors.
. "$(dirname "$0")/common.bash"
work=$(mktemp -d "$LINUX_DIR/snapshot.XXXXXX")
trap 'rm -rf "$work"' EXIT
host="$LINUX_DIR/velosca-host"
plugin="$LINUX_DIR/velosca.so"
size() { python3 "$(dirname "$0")/png_size.py" "$1"; }

"$host" snapshot "$plugin" "$work/default.png" || fail "snapshot exited $?"
[ "$(size "$work/default.png")" = "400 x 400" ] || fail "opened at $(size "$work/default.png")"
"$host" snapshot "$plugin" "$work/mix.png" --set 0=1 || fail "snapshot --set exited $?"
cmp -s "$work/default.png" "$work/mix.png" && fail "--set 0=1 left the picture as it was"
# The corner drag makes the editor as wide as the pointer is from its left edge, and never below 100.
for case in "250:250 x 250" "60:100 x 100" "100:100 x 100" "520:520 x 520"; do
    "$host" snapshot "$plugin" "$work/sized.png" --size "${case%%:*}" || fail "--size ${case%%:*} exited $?"
    [ "$(size "$work/sized.png")" = "${case#*:}" ] || fail "--size ${case%%:*} gave $(size "$work/sized.png")"
done

# Wrong use ends in one line on stderr and exit 1.
for args in "" "$plugin" "$plugin $work/x.png --size 0" "$plugin $work/x.png --size" \
    "$plugin $work/x.png --set 0" "$plugin $work/x.png --frob" "$LINUX_DIR/no-such.so $work/x.png" \
    "$plugin $work/no-such-folder/x.png"; do
    # shellcheck disable=SC2086
    err=$("$host" snapshot $args 2>&1 >/dev/null)
    status=$?
    [ $status -eq 1 ] && [ "$(wc -l <<<"$err")" -eq 1 ] || fail "'snapshot $args' exited $status: $err"
done
