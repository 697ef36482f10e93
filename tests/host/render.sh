# render: the result doesn't depend on the block size, and files it can't read
# end in one line on stderr, a non-zero exit and no output file.
. "$(dirname "$0")/common.bash"
host="$LINUX_DIR/velosca-host"
plugin="$LINUX_DIR/velosca.so"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 "$(dirname "$0")/../../scripts/demo_signal.py" "$work/dry.wav" || fail "no demo signal"
"$host" render "$plugin" "$work/dry.wav" "$work/a.wav" --tail 1 || fail "render exited $?"
"$host" render "$plugin" "$work/dry.wav" "$work/b.wav" --tail 1 --block 7 || fail "render exited $?"
cmp -s "$work/a.wav" "$work/b.wav" || fail "block size 7 renders differently from 512"
# 2.4 s of input and 1 s of tail, stereo 32-bit float: 44 bytes of header at most 80.
size=$(stat -c %s "$work/a.wav")
frames=$((44100 * 12 / 5 + 44100))
[ $((size - frames * 8)) -ge 44 ] && [ $((size - frames * 8)) -le 80 ] || fail "unexpected output size $size"

"$host" render "$plugin" "$work/dry.wav" "$work/mix0.wav" --set 0=0 || fail "render with --set exited $?"
"$host" render "$plugin" "$work/dry.wav" "$work/wet.wav" --set 0=1 4=0.9 || fail "render with --set exited $?"
cmp -s "$work/mix0.wav" "$work/wet.wav" && fail "--set changed nothing"

refuse() {  # refuse INPUT: render must fail cleanly
    local err status
    err=$("$host" render "$plugin" "$1" "$work/out.wav" 2>&1 >/dev/null)
    status=$?
    [ $status -ne 0 ] || fail "render of $1 succeeded"
    [ "$(wc -l <<<"$err")" -eq 1 ] || fail "render of $1 said: $err"
    [ ! -e "$work/out.wav" ] && [ -z "$(ls "$work" | grep -v -e '\.wav$')" ] || fail "render of $1 left a file"
}
refuse "$work/missing.wav"
printf 'not a wave file at all, just text\n' >"$work/text.wav"
refuse "$work/text.wav"
head -c 1000 "$work/dry.wav" >"$work/short.wav"
refuse "$work/short.wav"
python3 - "$work/eight.wav" <<'PY'
import sys, wave
with wave.open(sys.argv[1], "wb") as w:
    w.setnchannels(1); w.setsampwidth(1); w.setframerate(44100); w.writeframes(bytes(100))
PY
refuse "$work/eight.wav"
