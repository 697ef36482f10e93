# The unit tests, built for Windows, pass under Wine: four shards side by side,
# since each Windows process runs on one emulated core.
. "$(dirname "$0")/common.bash"
shards=4
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
pids=()
for ((i = 0; i < shards; i++)); do
    GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$i \
        "$WINE_RUN" "$WIN32_DIR/velosca-tests.exe" --gtest_brief=1 >"$logs/$i" 2>&1 &
    pids+=($!)
done
failed=0
for ((i = 0; i < shards; i++)); do
    status=0
    wait "${pids[$i]}" || status=$?
    cat "$logs/$i"
    [ $status -eq 77 ] && exit 77
    [ $status -eq 0 ] || failed=1
done
[ $failed -eq 0 ] || fail "unit tests under Wine failed"
