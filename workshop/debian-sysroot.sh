#!/usr/bin/env bash
# Prints the path of a Debian 12 sysroot for the Debian architecture ARCH
# (arm64, ...) with what cross-building and running Talvero needs, and builds
# it first if this machine has none yet.
#
#   workshop/debian-sysroot.sh ARCH
#
# The packages come from the host's own Debian mirror through a private apt
# state (its own lists, cache and an empty dpkg status, APT::Architecture
# ARCH), so the host's dpkg never learns of a second architecture. Each
# package is unpacked with dpkg-deb -x; nothing is configured or run.
#
# The sysroot lives outside the clone, /var/cache/talvero/sysroot-ARCH-<key>
# (or $TALVERO_CACHE), <key> a hash of what decides its content: the package
# list (the group sysroot of packages.txt), the mirror and the layout's
# revision below. A stamp file, written last, marks it complete.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/foreign-apt.sh"
. "$here/packages.sh"
arch=${1:?usage: debian-sysroot.sh ARCH}

mapfile -t packages < <(packages sysroot)
# Raised whenever what this script makes from the same packages changes
# (the links made relative, the dpkg database for dpkg-shlibdeps).
layout=2

# One-line sources for ARCH from the host's deb822 or classic sources.
host_sources() {
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        awk -v arch="$arch" '
            function flush() {
                if (types ~ /(^| )deb( |$)/ && uris != "")
                    for (u = 1; u <= split(uris, U, " "); u++)
                        for (s = 1; s <= split(suites, S, " "); s++)
                            print "deb [arch=" arch (key != "" ? " signed-by=" key : "") "] " U[u] " " S[s] " " comps
                types = uris = suites = comps = key = ""
            }
            /^[ \t]*#/ { next }
            /^[ \t]*$/ { flush(); next }
            { v = $0; sub(/^[^:]*:[ \t]*/, "", v) }
            /^Types:/ { types = v } /^URIs:/ { uris = v } /^Suites:/ { suites = v }
            /^Components:/ { comps = v } /^Signed-By:/ { key = v }
            END { flush() }' "$f"
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        sed -nE "s/^deb[ \t]+(\[([^]]*)\][ \t]+)?/deb [arch=$arch \2] /p" "$f" | sed 's/ \] /] /'
    done
}

sources=$(host_sources)
[ -n "$sources" ] || { echo "debian-sysroot: no Debian sources found in /etc/apt" >&2; exit 1; }
key=$(printf '%s\n' "layout $layout" "${packages[@]}" "$sources" | sha256sum | cut -c1-12)

cache=${TALVERO_CACHE:-/var/cache/talvero}
if ! mkdir -p "$cache" 2>/dev/null || [ ! -w "$cache" ]; then
    cache=${XDG_CACHE_HOME:-$HOME/.cache}/talvero
    mkdir -p "$cache"
fi
sysroot=$cache/sysroot-$arch-$key
if [ -f "$sysroot/.complete" ]; then
    echo "$sysroot"
    exit 0
fi

# Build next to the final place, then move it there in one step: a second
# build running at the same time cannot see half a sysroot.
work=$(mktemp -d "$cache/.sysroot-$arch-$key.XXXXXX")
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"  # apt downloads as its own user
state=$work/apt
mkdir -p "$state/lists/partial" "$work/root"
echo "$sources" >"$state/sources.list"
APT_CONFIG=$(foreign_apt "$arch" "$state" "$state/sources.list" "$state/lists")
export APT_CONFIG

echo "debian-sysroot: fetching ${packages[*]} and what they depend on" >&2
apt-get update -q >&2
apt-get install -y -q --download-only "${packages[@]}" >&2
for deb in "$state"/archives/*.deb; do
    dpkg-deb -x "$deb" "$work/root"
done

# Links that point to an absolute path would leave the sysroot: make them
# relative to where they are.
find "$work/root" -type l -lname '/*' -print0 | while IFS= read -r -d '' link; do
    target=$(readlink "$link")
    ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$work/root$target")" "$link"
done

# A dpkg database of what is unpacked, with every file under its path in
# the sysroot: dpkg-shlibdeps --admindir then finds the package and the
# symbols file of each library the program links (see debian-cross-cpack.cmake).
admin=$work/root/.dpkg
mkdir -p "$admin/info" "$admin/updates"
: >"$admin/status"
echo 1 >"$admin/info/format"  # info files named pkg:arch
for deb in "$state"/archives/*.deb; do
    rm -rf "$work/control"
    dpkg-deb -e "$deb" "$work/control"
    name=$(dpkg-deb -f "$deb" Package)
    [ "$(dpkg-deb -f "$deb" Multi-Arch)" = same ] && name=$name:$(dpkg-deb -f "$deb" Architecture)
    { sed '/^$/d' "$work/control/control"; echo "Status: install ok installed"; echo; } >>"$admin/status"
    dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -e 's|^\.||' -e 's|/$||' -e '/^$/d' -e "s|^|$sysroot|" \
        >"$admin/info/$name.list"
    for f in symbols shlibs; do
        [ -f "$work/control/$f" ] && cp "$work/control/$f" "$admin/info/$name.$f"
    done
done

ls "$state"/archives/*.deb | xargs -n1 basename >"$work/root/.packages"
touch "$work/root/.complete"
if ! mv -T "$work/root" "$sysroot" 2>/dev/null; then
    [ -f "$sysroot/.complete" ] || { echo "debian-sysroot: cannot create $sysroot" >&2; exit 1; }
fi
echo "$sysroot"
