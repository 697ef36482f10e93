#!/usr/bin/env bash
# Builds the Wine VM that runs the Windows build on hosts whose kernel refuses
# 32-bit programs, in build/wine-vm:
#   root.img    a small 32-bit Debian with Wine and Xvfb, and a Wine prefix
#               made at its first boot (scripts/wine-vm/boot.sh runs it)
#   vmlinuz     Debian's kernel for it
#   initrd.img  an initramfs of our own whose PID 1 is scripts/wine-vm/init
# The packages come from the Debian mirror of this machine's own apt sources,
# checked against its Debian archive keyring. A second run does nothing; after
# an edit of this script or of wine-env.sh the disk is built anew, after one of
# init only the initramfs. Progress goes to stderr, details to build.log.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
vm="$top/build/wine-vm"
suite=bookworm
# busybox-static is for the initramfs only.
packages=linux-image-686,wine,wine32,xvfb,xauth,busybox-static
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
# What the initramfs loads to reach its disk and the host's folders.
modules="virtio_pci virtio_blk ext4 9pnet_virtio 9p"
log="$vm/build.log"

mkdir -p "$vm"
exec 8>"$vm/.lock"
flock 8

root_recipe=$(cat "$here/build-image.sh" "$here/wine-env.sh" | sha256sum | cut -c1-16)
initrd_recipe() { { cat "$here/init"; cat "$vm/root.stamp" 2>/dev/null || true; } | sha256sum | cut -c1-16; }
stamp_is() { [ "$(cat "$vm/$1.stamp" 2>/dev/null)" = "$2" ]; }
if [ -f "$vm/root.img" ] && stamp_is root "$root_recipe"; then
    [ -f "$vm/initrd.img" ] && stamp_is initrd "$(initrd_recipe)" && exit 0
fi

started=$(date +%s)
say() { echo "wine-vm: $* ($(($(date +%s) - started)) s)" >&2; }
die() {
    echo "wine-vm: $*" >&2
    case "$*" in *"see $log"*) tail -n 20 "$log" >&2 ;; esac
    exit 1
}

# The first Debian mirror for $suite among apt's sources, else the first that
# serves Debian itself: deb822 .sources files and one-line .list files alike.
debian_mirror() {
    local uri suites
    {
        for f in /etc/apt/sources.list.d/*.sources; do
            [ -f "$f" ] || continue
            awk 'function flush() {
                     if (types ~ /(^|[ \t])deb([ \t]|$)/ && enabled != "no") {
                         n = split(uris, u, " ")
                         for (i = 1; i <= n; i++) print u[i], suites
                     }
                     types = uris = suites = enabled = last = ""
                 }
                 /^[ \t]*#/ { next }
                 /^[ \t]*$/ { flush(); next }
                 /^[ \t]/ { if (last == "uris") uris = uris " " $0; else if (last == "suites") suites = suites " " $0; next }
                 {
                     key = tolower($0); sub(/:.*/, "", key)
                     val = $0; sub(/^[^:]*:[ \t]*/, "", val)
                     last = ""
                     if (key == "types") types = val
                     else if (key == "uris") { uris = val; last = "uris" }
                     else if (key == "suites") { suites = val; last = "suites" }
                     else if (key == "enabled") enabled = tolower(val)
                 }
                 END { flush() }' "$f"
        done
        for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
            [ -f "$f" ] || continue
            awk '$1 == "deb" { i = 2; if ($2 ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ } print $i, $(i + 1) }' "$f"
        done
    } >"$vm/sources"
    while read -r uri suites; do
        [[ $uri == http://* || $uri == https://* ]] || continue
        [[ " $suites " == *" $suite "* ]] && { echo "$uri"; return; }
    done <"$vm/sources"
    while read -r uri suites; do
        [[ $uri == http://* || $uri == https://* ]] || continue
        [[ ${uri%/} == */debian ]] && { echo "$uri"; return; }
    done <"$vm/sources"
    return 1
}

# The initramfs: busybox, the modules in the order modprobe would load them, and init.
make_initrd() {
    local tree="$vm/initrd-tree"
    [ -d "$tree/lib/modules" ] || die "$tree is missing; remove $vm/root.img to build everything anew"
    cp "$here/init" "$tree/init"
    chmod 755 "$tree/init"
    (cd "$tree" && find . | cpio -o -H newc --quiet | gzip -1) >"$vm/initrd.img.part"
    mv "$vm/initrd.img.part" "$vm/initrd.img"
    initrd_recipe >"$vm/initrd.stamp"
}

if [ -f "$vm/root.img" ] && stamp_is root "$root_recipe"; then
    make_initrd
    say "initramfs made anew"
    exit 0
fi

rm -rf "$vm/root.img" "$vm/root.img.part" "$vm/root.stamp" "$vm/initrd.stamp" "$vm/rootfs" "$vm/kernel" \
       "$vm/initrd-tree"
: >"$log"
for tool in debootstrap qemu-system-i386 mkfs.ext4 depmod modprobe cpio dpkg-deb; do
    command -v "$tool" >/dev/null || die "$tool is not installed (scripts/install-deps.sh installs it)"
done
[ -f "$keyring" ] || die "$keyring is missing (package debian-archive-keyring)"
mirror=$(debian_mirror) || die "no Debian mirror among apt's sources (/etc/apt/sources.list*)"

# The first stage only downloads, checks and unpacks: the packages' own scripts
# are i386 programs, which run at the guest's first boot.
say "downloading Debian $suite for i386"
rootfs="$vm/rootfs"
timeout 900 debootstrap --foreign --arch=i386 --variant=minbase --force-check-gpg --keyring="$keyring" \
    --include="$packages" "$suite" "$rootfs" "$mirror" >>"$log" 2>&1 ||
    die "debootstrap failed (see $log)"
archives="$rootfs/var/cache/apt/archives"

say "making the kernel and the initramfs"
kdeb=$(ls "$archives"/linux-image-[0-9]*-686_*_i386.deb)
[ "$(wc -l <<<"$kdeb")" -eq 1 ] || die "expected one kernel package, found: $kdeb"
dpkg-deb -x "$kdeb" "$vm/kernel"
kver=$(ls "$vm/kernel/lib/modules")
depmod -b "$vm/kernel" "$kver"
cp "$vm/kernel/boot/vmlinuz-$kver" "$vm/vmlinuz"
tree="$vm/initrd-tree"
mkdir -p "$tree/bin" "$tree/dev" "$tree/lib/modules" "$tree/proc" "$tree/sys" "$tree/newroot"
mknod -m 600 "$tree/dev/console" c 5 1
dpkg-deb --fsys-tarfile "$(ls "$archives"/busybox-static_*_i386.deb)" | tar -x -O ./bin/busybox >"$tree/bin/busybox"
chmod 755 "$tree/bin/busybox"
for m in $modules; do
    modprobe -d "$vm/kernel" -S "$kver" --show-depends "$m"
done | awk '$1 == "insmod" && !seen[$2]++ { print $2 }' | while read -r path; do
    name=$(basename "$path")
    case "$name" in
        *.ko) cp "$path" "$tree/lib/modules/$name" ;;
        *.ko.xz) name=${name%.xz}; xz -dc "$path" >"$tree/lib/modules/$name" ;;
        *.ko.zst) name=${name%.zst}; zstd -qdc "$path" >"$tree/lib/modules/$name" ;;
        *) die "unexpected module file $path" ;;
    esac
    echo "$name" >>"$tree/lib/modules/order"
done
rm -rf "$vm/kernel"

# /proc comes from debootstrap as a link to the host's; the guest mounts its own there.
rm -f "$rootfs/proc"
mkdir -m 555 "$rootfs/proc"
# The disk is thrown away on any failure, so dpkg need not sync each file.
echo force-unsafe-io >"$rootfs/etc/dpkg/dpkg.cfg.d/unsafe-io"

say "making the disk"
timeout 600 mkfs.ext4 -q -F -L wine-vm -d "$rootfs" "$vm/root.img.part" 4G >>"$log" 2>&1 ||
    die "mkfs.ext4 failed (see $log)"
rm -rf "$rootfs"
make_initrd

say "first boot: the packages' setup, then the Wine prefix"
{
    cat <<'EOF'
set -eu
# INITRD=No: the kernel's setup would otherwise make a Debian initramfs that
# nothing boots, which takes a quarter of an hour here.
export INITRD=No DEBIAN_FRONTEND=noninteractive
echo "== debootstrap --second-stage (at $(cut -d" " -f1 /proc/uptime) s)"
/debootstrap/debootstrap --second-stage
rm -f /var/cache/apt/archives/*.deb
# debootstrap unmounts the /proc and /sys it found; Wine needs them.
[ -e /proc/self/exe ] || mount -t proc proc /proc
[ -e /sys/kernel ] || mount -t sysfs sysfs /sys
echo "== wineboot (at $(cut -d" " -f1 /proc/uptime) s)"
EOF
    cat "$here/wine-env.sh"
    cat <<'EOF'
wineboot -i
wineserver -w
# Hands the blocks of the removed packages back, so the disk file stays small.
fstrim / || true
echo "== done (at $(cut -d" " -f1 /proc/uptime) s)"
EOF
} | bash "$here/boot.sh" --persist --image "$vm/root.img.part" --timeout 1200 - >>"$log" 2>&1 ||
    die "the first boot failed (see $log)"
grep -q "^== done" "$log" || die "the first boot did not finish (see $log)"
mv "$vm/root.img.part" "$vm/root.img"
echo "$root_recipe" >"$vm/root.stamp"
make_initrd
say "done: $(du -sh --apparent-size "$vm/root.img" | cut -f1) disk, $(du -sh "$vm/root.img" | cut -f1) used"
