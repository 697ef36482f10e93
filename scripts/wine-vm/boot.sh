#!/usr/bin/env bash
# Boots the Wine VM (build/wine-vm) under qemu-system-i386's software emulation,
# runs one shell script as root in the guest and powers it off. The script's
# stdout (CR-free) and stderr come back on ours, and its exit status becomes ours.
# Usage: boot.sh [--share DIR] [--persist] [--timeout SECONDS] [--image FILE] JOB.sh|-
#   -             in place of JOB.sh: the script comes on stdin
#   --share DIR   the host's folder DIR appears at the same path in the guest
#   --persist     the guest's writes to its disk are kept (image building only);
#                 otherwise every boot starts from the same disk
#   --timeout S   the whole boot, job included, is stopped after S seconds (600)
#   --image FILE  the guest's disk, when not build/wine-vm/root.img
# Exits 125 when the guest reported nothing (it failed to boot or ran out of time).
set -euo pipefail
vm=$(cd "$(dirname "$0")/../.." && pwd)/build/wine-vm
share='' persist='' limit=600 image="$vm/root.img"
while [ $# -gt 1 ]; do
    case "$1" in
        --share) share=$(cd "$2" && pwd); shift 2 ;;
        --persist) persist=1; shift ;;
        --timeout) limit=$2; shift 2 ;;
        --image) image=$2; shift 2 ;;
        *) break ;;
    esac
done
[ $# -eq 1 ] || { echo "usage: boot.sh [--share DIR] [--persist] [--timeout S] [--image FILE] JOB.sh|-" >&2; exit 2; }
job=$1
for f in "$vm/vmlinuz" "$vm/initrd.img" "$image"; do
    [ -f "$f" ] || { echo "wine-vm: $f is missing (scripts/wine-vm/build-image.sh makes it)" >&2; exit 125; }
done

io=$(mktemp -d "${TMPDIR:-/tmp}/wine-vm.XXXXXX")
qemu=
cleanup() {
    [ -z "$qemu" ] || kill "$qemu" 2>/dev/null || true
    rm -rf "$io"
}
trap cleanup EXIT
trap 'exit 143' TERM INT
if [ "$job" = - ]; then cat >"$io/job"; else cp "$job" "$io/job"; fi

# qemu reads a comma in its option values as a doubled one.
q() { printf '%s' "${1//,/,,}"; }
drive="file=$(q "$image"),if=virtio,format=raw,cache=unsafe"
if [ -n "$persist" ]; then
    drive+=",discard=unmap"
else
    drive+=",snapshot=on"
fi
# qemu32 has SSE2 and lacks SMAP, with which this qemu faults Wine's iret back
# to its Windows code.
args=(-nodefaults -no-user-config -display none -monitor none -no-reboot
      -accel tcg,thread=multi -cpu qemu32 -m 2048 -smp "$(($(nproc) < 4 ? $(nproc) : 4))"
      -kernel "$vm/vmlinuz" -initrd "$vm/initrd.img" -append "console=ttyS0 panic=-1 quiet"
      -serial "file:$(q "$io")/console.log" -drive "$drive"
      -virtfs "local,path=$(q "$io"),mount_tag=io,security_model=none")
if [ -n "$share" ]; then
    printf '%s' "$share" >"$io/share"
    args+=(-virtfs "local,path=$(q "$share"),mount_tag=share,security_model=none,multidevs=remap")
fi

timeout -k 10 "$limit" qemu-system-i386 "${args[@]}" </dev/null >"$io/qemu.log" 2>&1 &
qemu=$!
wait "$qemu" || true
qemu=

[ -f "$io/err" ] && cat "$io/err" >&2
[ -f "$io/out" ] && tr -d '\r' <"$io/out"
if [ ! -s "$io/status" ]; then
    echo "wine-vm: the guest reported nothing within $limit seconds; its console and qemu said:" >&2
    tail -n 20 "$io/console.log" "$io/qemu.log" >&2 2>/dev/null || true
    exit 125
fi
exit "$(cat "$io/status")"
