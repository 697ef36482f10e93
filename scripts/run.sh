#!/usr/bin/env bash
# The main job: builds the plug-in for both targets and puts it through a host,
# natively and, where this machine can run 32-bit Windows programs, under Wine.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

bash scripts/build.sh
# The Wine session that the Windows runs share ends with this script.
trap 'bash "$top/scripts/wine-run.sh" --stop' EXIT

# Runs a Windows program under Wine; says why not where that can't be done here.
windows() {
    local status=0
    scripts/wine-run.sh "$@" || status=$?
    if [ $status -eq 77 ]; then
        echo "(skipped: the Windows build can't run on this machine)"
        return 0
    fi
    return $status
}

echo "== velosca.so as a host sees it"
build/linux/velosca-host info build/linux/velosca.so
echo "== velosca.dll under Wine"
windows build/win32/velosca-host.exe info build/win32/velosca.dll

mkdir -p out
python3 scripts/demo_signal.py out/demo-dry.wav
echo "== a dry demo through velosca.dll under Wine, with 4 s of tail: out/demo-wet.wav"
rm -f out/demo-wet.wav
windows build/win32/velosca-host.exe render build/win32/velosca.dll out/demo-dry.wav out/demo-wet.wav --tail 4
[ -f out/demo-wet.wav ] && python3 scripts/wav_summary.py out/demo-wet.wav 4
echo "== the same through velosca.so: out/demo-wet-native.wav"
build/linux/velosca-host render build/linux/velosca.so out/demo-dry.wav out/demo-wet-native.wav --tail 4
python3 scripts/wav_summary.py out/demo-wet-native.wav 4
if [ -f out/demo-wet.wav ]; then
    cmp out/demo-wet.wav out/demo-wet-native.wav && echo "the two builds rendered the same bytes"
fi

echo "== the editor's skin at its defaults: out/editor.png"
build/linux/velosca-skin out/editor.png
echo "== the editor opened by a host under Wine: out/editor-open.png; resized by its corner: out/editor-resized.png"
rm -f out/editor-open.png out/editor-resized.png
windows build/win32/velosca-host.exe snapshot build/win32/velosca.dll out/editor-open.png
windows build/win32/velosca-host.exe snapshot build/win32/velosca.dll out/editor-resized.png --size 250
