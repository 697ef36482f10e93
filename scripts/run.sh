#!/usr/bin/env bash
# The main job: builds the plug-in for both targets and puts it through a host,
# natively and, where this machine can run 32-bit Windows programs, under Wine.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

bash scripts/build.sh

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
echo "== the editor's skin at its defaults: out/editor.png"
build/linux/velosca-skin out/editor.png
