#!/usr/bin/env bash
# Fetches the SVG libraries that the editor is built with, as Debian ships them:
#   pugixml: its source package from this machine's own release (deb-src),
#   nanosvg: the headers of libnanosvg-dev from trixie, the first release that carries it.
# Both come through a private apt configuration (own sources list, state and cache)
# that leaves the system's apt alone; apt checks the archive signatures against the
# system's Debian keyring. The mirror is the one this machine's apt sources name.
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

keyring=/usr/share/keyrings/debian-archive-keyring.gpg
[ -r "$keyring" ] || { echo "fetch-svg-deps: no Debian archive keyring at $keyring" >&2; exit 1; }

# shellcheck disable=SC1091
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$codename" ] || { echo "fetch-svg-deps: cannot tell this machine's Debian release" >&2; exit 1; }

# The first mirror that the system's sources use for its own release (not the security archive).
find_mirror() {
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -r "$f" ] || continue
        # deb822 stanzas: remember URIs and Suites, decide at each blank line.
        awk -v want="$codename" '
            function decide() {
                if (types ~ /(^|[ \t])deb([ \t]|$)/ && (" " suites " ") ~ (" " want " ") && uris != "") {
                    split(uris, u, /[ \t]+/); print u[1]; found = 1; exit
                }
                types = ""; uris = ""; suites = ""
            }
            /^[ \t]*#/ { next }
            /^[ \t]*$/ { decide(); next }
            /^Types:/  { sub(/^Types:[ \t]*/, "");  types = $0 }
            /^URIs:/   { sub(/^URIs:[ \t]*/, "");   uris = $0 }
            /^Suites:/ { sub(/^Suites:[ \t]*/, ""); suites = $0 }
            END { if (!found) decide() }
        ' "$f"
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -r "$f" ] || continue
        # One-line form: deb [options] URI suite component...
        awk -v want="$codename" '
            $1 == "deb" {
                i = 2
                if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
                if ($(i + 1) == want) { print $i; exit }
            }
        ' "$f"
    done
}
mirror=$(find_mirror | head -n 1)
mirror=${mirror%/}
[ -n "$mirror" ] || { echo "fetch-svg-deps: no apt source for $codename found in /etc/apt" >&2; exit 1; }

apt_dir="$dest/apt"
download="$dest/download"
rm -rf "$apt_dir"
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/preferences.d" "$apt_dir/state/lists/partial" \
         "$apt_dir/cache/archives/partial" "$download"
: >"$apt_dir/status"
arch=$(dpkg --print-architecture)
cat >"$apt_dir/sources.list" <<EOF
deb [arch=$arch signed-by=$keyring] $mirror trixie main
deb-src [signed-by=$keyring] $mirror $codename main
EOF

apt_opts=(
    -o "Dir::Etc::SourceList=$apt_dir/sources.list"
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::Etc::Preferences=$apt_dir/preferences"
    -o "Dir::Etc::PreferencesParts=$apt_dir/preferences.d"
    -o "Dir::State=$apt_dir/state"
    -o "Dir::State::status=$apt_dir/status"
    -o "Dir::Cache=$apt_dir/cache"
    -o "APT::Sandbox::User=$(id -un)"
    -o "Acquire::Languages=none"
    -q
)

echo "fetch-svg-deps: fetching pugixml ($codename source) and libnanosvg-dev (trixie) from $mirror"
apt-get "${apt_opts[@]}" update
# Without a good signature apt would refuse both downloads.
(cd "$download" && apt-get "${apt_opts[@]}" download libnanosvg-dev)
(cd "$download" && apt-get "${apt_opts[@]}" source --download-only pugixml)

rm -rf "$dest/nanosvg" "$dest/pugixml"
dpkg -x "$download"/libnanosvg-dev_*.deb "$dest/nanosvg"
# apt has already checked the three files against the signed Sources index. Unpacked
# beside its tarball, so that dpkg-source leaves no copy of it elsewhere.
rm -rf "$download/pugixml"
dpkg-source -q --no-check -x "$download"/pugixml_*.dsc "$download/pugixml"
mv "$download/pugixml" "$dest/pugixml"

[ -f "$dest/nanosvg/usr/include/nanosvg/nanosvgrast.h" ] || { echo "fetch-svg-deps: nanosvg headers missing" >&2; exit 1; }
[ -f "$dest/pugixml/src/pugixml.cpp" ] || { echo "fetch-svg-deps: pugixml source missing" >&2; exit 1; }

# The package lists are only needed for the fetch itself.
rm -rf "$apt_dir"
{
    echo "mirror $mirror"
    ls "$download"
} >"$stamp.tmp"
mv "$stamp.tmp" "$stamp"
