# The host program reads the identity and the parameters of the native plug-in.
. "$(dirname "$0")/common.bash"
out=$("$LINUX_DIR/velosca-host" info "$LINUX_DIR/velosca.so") || fail "info exited $?"
expect() { grep -qxF -- "$1" <<<"$out" || fail "missing line '$1' in:"$'\n'"$out"; }
expect "effect: Velosca"
expect "vendor: Tallow Orchard"
expect "product: Velosca"
expect "vendor version: 1000"
expect "unique id: qvlm (0x71766C6D)"
expect "inputs: 2"
expect "outputs: 2"
expect "programs: 1"
expect "parameters: 8"
expect "program name: Velosca"
n=0
for line in "Mix [%] 43" "Diffusion Size [%] 35" "Diffusion Amnt [%] 70" "Delay Size [%] 2" "Recycle [%] 70" \
            "LFO Amplitude [%] 7" "LFO Base Speed [%] 83" "LFO Variation [%] 0"; do
    [[ $'\n'"$out" == *$'\n'"parameter $n: $line ("* ]] || fail "parameter $n is not '$line'"
    n=$((n + 1))
done
