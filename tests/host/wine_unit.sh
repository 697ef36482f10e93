# The unit tests, built for Windows, pass under Wine.
. "$(dirname "$0")/common.bash"
wine_run /dev/stdout "$WIN32_DIR/velosca-tests.exe" --gtest_brief=1 || fail "unit tests under Wine failed"
