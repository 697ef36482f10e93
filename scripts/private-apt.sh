# Fetches Debian packages through a private apt configuration (its own sources
# list, state and cache) that leaves the system's apt alone; apt checks the
# archive signatures against the system's Debian keyring. The mirror is the one
# this machine's apt sources name for its own release.
# Sourced by the fetch scripts:
#   private_apt_init DIR "deb ... SUITE main" ...   sets up DIR/apt with those lines
#   private_apt ARGS...                             runs apt-get in it
#   private_apt_done                                drops the package lists
# and $mirror, $codename, $keyring for the lines.

keyring=/usr/share/keyrings/debian-archive-keyring.gpg
[ -r "$keyring" ] || { echo "private-apt: no Debian archive keyring at $keyring" >&2; exit 1; }

# shellcheck disable=SC1091
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$codename" ] || { echo "private-apt: cannot tell this machine's Debian release" >&2; exit 1; }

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
[ -n "$mirror" ] || { echo "private-apt: no apt source for $codename found in /etc/apt" >&2; exit 1; }

private_apt_init() {
    private_apt_dir="$1/apt"
    shift
    rm -rf "$private_apt_dir"
    mkdir -p "$private_apt_dir/sources.list.d" "$private_apt_dir/preferences.d" \
             "$private_apt_dir/state/lists/partial" "$private_apt_dir/cache/archives/partial"
    : >"$private_apt_dir/status"
    printf '%s\n' "$@" >"$private_apt_dir/sources.list"
    private_apt_opts=(
        -o "Dir::Etc::SourceList=$private_apt_dir/sources.list"
        -o "Dir::Etc::SourceParts=$private_apt_dir/sources.list.d"
        -o "Dir::Etc::Preferences=$private_apt_dir/preferences"
        -o "Dir::Etc::PreferencesParts=$private_apt_dir/preferences.d"
        -o "Dir::State=$private_apt_dir/state"
        -o "Dir::State::status=$private_apt_dir/status"
        -o "Dir::Cache=$private_apt_dir/cache"
        -o "APT::Sandbox::User=$(id -un)"
        -o "Acquire::Languages=none"
        -q
    )
    private_apt update
}

private_apt() { apt-get "${private_apt_opts[@]}" "$@"; }

# The package lists are only needed for the fetch itself.
private_apt_done() { rm -rf "$private_apt_dir"; }
