#!/usr/bin/env bash
# Runs a program of the Windows build under Wine in the Wine VM (one boot of
# boot.sh, on a disk that starts as built every time). The project's folder
# appears at the same path in the guest and the program starts in the same
# folder as here (or in the project's folder from outside it), so paths in the
# project mean the same to it. The program's stdout comes back CR-free, and its
# exit status becomes ours; 124 when it ran out of time, 125 when the VM failed.
# Usage: run.sh PROGRAM.exe [ARG ...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
# The program's own time; the boot around it takes well under a minute.
limit=900

[ $# -ge 1 ] || { echo "usage: run.sh PROGRAM.exe [ARG ...]" >&2; exit 2; }
cwd=$PWD
[[ $cwd == "$top" || $cwd == "$top"/* ]] || cwd=$top

quote() { printf "'%s' " "${1//\'/\'\\\'\'}"; }
# boot.sh takes our place, so that a signal to us reaches the VM.
exec bash "$here/boot.sh" --share "$top" --timeout $((limit + 240)) - <<EOF
$(cat "$here/wine-env.sh")
cd $(quote "$cwd") || exit 125
timeout -k 10 $limit wine $(for arg in "$@"; do quote "$arg"; done)
EOF
