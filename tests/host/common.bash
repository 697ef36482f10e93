# Shared by the host-level tests: where the builds are, and how to fail.
set -uo pipefail
: "${LINUX_DIR:?}" "${WIN32_DIR:?}" "${WINE_RUN:?}"
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# Runs a Windows program under Wine into the file OUT; leaves the test with 77
# where that can't be done here. Usage: wine_run OUT PROGRAM [ARG ...]
wine_run() {
    local out=$1
    shift
    "$WINE_RUN" "$@" >"$out"
    local status=$?
    [ $status -eq 77 ] && exit 77
    return $status
}
