#!/usr/bin/env bash
# Fetches the SVG libraries that the editor is built with, as Debian ships them:
#   pugixml: its source package from this machine's own release (deb-src),
#   nanosvg: the headers of libnanosvg-dev from trixie, the first release that carries it.
# Both come through a private apt configuration (scripts/private-apt.sh).
# Usage: fetch-svg-deps.sh DEST   (e.g. build/deps; nothing is fetched once DEST is complete)
set -euo pipefail

dest=${1:?usage: fetch-svg-deps.sh DEST}
mkdir -p "$dest"
dest=$(cd "$dest" && pwd)
stamp="$dest/svg-deps.done"
[ -f "$stamp" ] && exit 0

# Two configures at once share one fetch.
exec 9>"$dest/.fetch.lock"
flock 9
[ -f "$stamp" ] && exit 0

# shellcheck source=private-apt.sh
. "$(dirname "$0")/private-apt.sh"

download="$dest/download"
mkdir -p "$download"
arch=$(dpkg --print-architecture)
echo "fetch-svg-deps: fetching pugixml ($codename source) and libnanosvg-dev (trixie) from $mirror"
private_apt_init "$dest" \
    "deb [arch=$arch signed-by=$keyring] $mirror trixie main" \
    "deb-src [signed-by=$keyring] $mirror $codename main"
# Without a good signature apt would refuse both downloads.
(cd "$download" && private_apt download libnanosvg-dev)
(cd "$download" && private_apt source --download-only pugixml)

rm -rf "$dest/nanosvg" "$dest/pugixml"
dpkg -x "$download"/libnanosvg-dev_*.deb "$dest/nanosvg"
# apt has already checked the three files against the signed Sources index. Unpacked
# beside its tarball, so that dpkg-source leaves no copy of it elsewhere.
rm -rf "$download/pugixml"
dpkg-source -q --no-check -x "$download"/pugixml_*.dsc "$download/pugixml"
mv "$download/pugixml" "$dest/pugixml"

[ -f "$dest/nanosvg/usr/include/nanosvg/nanosvgrast.h" ] || { echo "fetch-svg-deps: nanosvg headers missing" >&2; exit 1; }
[ -f "$dest/pugixml/src/pugixml.cpp" ] || { echo "fetch-svg-deps: pugixml source missing" >&2; exit 1; }

private_apt_done
{
    echo "mirror $mirror"
    ls "$download"
} >"$stamp.tmp"
mv "$stamp.tmp" "$stamp"
