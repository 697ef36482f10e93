# Libraries a host can't use end in one line on stderr and a non-zero exit, never a crash.
. "$(dirname "$0")/common.bash"
check() {  # check HOST-COMMAND... ; expects exit 1 and exactly one line on stderr
    local err status
    err=$("$@" 2>&1 >/dev/null)
    status=$?
    [ $status -eq 1 ] || fail "'$*' exited $status"
    [ "$(wc -l <<<"$err")" -eq 1 ] && [ -n "$err" ] || fail "'$*' said: $err"
}
host="$LINUX_DIR/velosca-host"
check "$host" info "$LINUX_DIR/no-such-plugin.so"
check "$host" info "$0"
check "$host" info "$LINUX_DIR/fixtures/no_entry.so"
check "$host" info "$LINUX_DIR/fixtures/null_entry.so"
check "$host" info
check "$host" frobnicate
