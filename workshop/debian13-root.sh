#!/usr/bin/env bash
# Prints the path of a Debian 13 (trixie) root with what building and testing
# Talvero there needs, and makes it first if this machine has none yet.
#
#   workshop/debian13-root.sh [amd64|arm64|builddeps]
#
# amd64: a full root (mmdebstrap, apt variant) with the compilers, Qt, the
# test suite's tools and lintian, to be copied and chrooted into.
# builddeps: an amd64 root like it with only what a distribution's build
# needs (the README's build dependencies), for the plain-CMake builds.
# arm64: only the libraries, fonts and translations the program loads,
# unpacked (extract variant, nothing configured or run), for qemu-aarch64 -L;
# apt's lists are kept so that a package's dependencies can be resolved
# against it.
#
# Everything comes from Debian's mirror into the new root; the host's apt
# and dpkg are not touched. The root lives outside the clone,
# /var/cache/talvero/debian13-<flavour>-<key> (or $TALVERO_CACHE), <key> a
# hash of what decides its content: the architecture, the variant, the
# package list (packages.txt) and the layout's revision below. A stamp file,
# written last, marks it complete; an entry without it is made again. Needs root, mmdebstrap and debian-archive-keyring.
set -euo pipefail
. "$(dirname "$0")/packages.sh"

flavour=${1:-amd64}
case "$flavour" in
    # What building and testing needs on Debian 12, by the same names.
    amd64) arch=amd64 group="run unit speech clang" variant=apt ;;
    builddeps) arch=amd64 group=builddeps variant=apt ;;
    arm64) arch=arm64 group=runtime variant=extract ;;
    *) echo "usage: $0 [amd64|arm64|builddeps]" >&2; exit 2 ;;
esac
mapfile -t packages < <(packages $group)
# Raised whenever what this script makes from the same packages changes.
layout=1

[ "$(id -u)" -eq 0 ] || { echo "debian13-root: needs root (mmdebstrap --mode=root)" >&2; exit 1; }
key=$(printf '%s\n' "layout $layout" "$arch $variant" "${packages[@]}" | sha256sum | cut -c1-12)
cache=${TALVERO_CACHE:-/var/cache/talvero}
mkdir -p "$cache"
root=$cache/debian13-$flavour-$key
stamp=$root/.talvero-complete
if [ -f "$stamp" ]; then
    echo "$root"
    exit 0
fi

# One maker at a time; whoever waited finds the stamp and is done.
exec 9>"$root.lock"
flock 9
if [ -f "$stamp" ]; then
    echo "$root"
    exit 0
fi
# What a killed maker left.
rm -rf --one-file-system "$root" "$cache/.debian13-$flavour-$key".*

work=$(mktemp -d "$cache/.debian13-$flavour-$key.XXXXXX")
# mmdebstrap unmounts what it mounted; should it not, stay on this file system.
trap 'rm -rf --one-file-system "$work"' EXIT
chmod 755 "$work"  # apt downloads as its own user
start=$(date +%s)
echo "debian13-root: making a trixie $flavour root ($arch, $variant) with ${packages[*]}" >&2
# Keep the downloaded packages to count them, and the lists for apt inside
# the root (installing our package, resolving its dependencies).
mmdebstrap --mode=root --variant="$variant" --architectures="$arch" \
    --components=main --include="$(IFS=,; echo "${packages[*]}")" \
    --aptopt='APT::Install-Recommends "false"' --aptopt='Acquire::Languages "none"' \
    --skip=essential/unlink --skip=cleanup/apt/cache --skip=cleanup/apt/lists --skip=check/qemu \
    trixie "$work/root" \
    "deb http://deb.debian.org/debian trixie main" \
    "deb http://deb.debian.org/debian trixie-updates main" \
    "deb http://deb.debian.org/debian-security trixie-security main" >&2
# Unpacked without base-files, the merged-/usr links are missing: the
# emulator looks for the dynamic loader in /lib.
if [ "$variant" = extract ]; then
    for d in bin sbin lib; do
        [ -e "$work/root/$d" ] || ln -s "usr/$d" "$work/root/$d"
    done
fi
archives=$work/root/var/cache/apt/archives
read -r count bytes < <(find "$archives" -maxdepth 1 -name '*.deb' -printf '%s\n' | awk '{s += $1} END {print NR, s + 0}')
find "$archives" -maxdepth 1 -name '*.deb' -delete
rm -f "$work/root"/var/cache/apt/*.bin
echo "made in $(($(date +%s) - start)) s, $count packages, $((bytes / 1000000)) MB downloaded" >"$work/root/.talvero-made"
touch "$work/root/.talvero-complete"
mv -T "$work/root" "$root"
echo "debian13-root: $(cat "$root/.talvero-made")" >&2
echo "$root"
