#!/usr/bin/env bash
# Debian 13 (trixie): the whole test suite built with trixie's GCC, Qt and
# CMake in a throwaway copy of a cached trixie root, and the Debian 12
# packages installed there: the amd64 one with apt and started, the arm64
# one's dependencies resolved against trixie arm64 and its driver and window
# run under qemu on trixie's arm64 libraries.
#
#   workshop/debian13-stage.sh   from the repository root, as root, after
#                                build/ (host build) and build-arm64/ exist
#   workshop/debian13-stage.sh plain FLAVOUR CELL...
#                                only the plain-CMake builds
#                                (workshop/plain-cmake.sh CELL...) in the
#                                root FLAVOUR (amd64: with every test's
#                                tools; builddeps: with only what a
#                                distribution's build needs)
#
# The stage itself ends with one such build, GCC with build type None as
# Debian builds its packages, in the root with only the build dependencies.
#
# The roots come from workshop/debian13-root.sh. The copy is an overlay on the
# cached root (or a plain copy where overlays cannot be mounted) inside a
# mount and PID namespace of its own, so that its mounts and every process
# started in it end with the stage, whatever way it ends.
set -euo pipefail
. "$(dirname "$0")/foreign-apt.sh"

README_LINE='{"steps": "200", "micro": 3, "microText": "8x", "pitch": "1.25", "drive": "belt", "belt": 0, "beltText": "HTD-3M", "teeth": "16"}'
README_ANSWER='{"memo1":["33.333 step/mm"],"memo2":["Steps/Umdrehung: 1600.000","mm/Umdrehung: 48.000"]}'

# step NAME COMMAND...: runs one check and notes its result in $work/results.
step() {
    local name=$1 t0=$SECONDS
    shift
    echo "== debian13: $name" >&2
    if "$@"; then
        echo "ok $name $((SECONDS - t0))" >>"$work/results"
    else
        echo "FAIL $name $((SECONDS - t0))" >>"$work/results"
        echo "debian13: FAIL $name" >&2
    fi
}

# mount_root LOWER: inside a namespace, a writable copy of the root LOWER at
# $box/root (each namespace has a box of its own in $work) with the sources
# in /src.
mount_root() {
    local lower=$1 r=$box/root
    mkdir -p "$r" "$box/upper" "$box/ovl"
    if ! mount -t overlay overlay -o "lowerdir=$lower,upperdir=$box/upper,workdir=$box/ovl" "$r" 2>/dev/null; then
        echo "debian13: no overlay here, copying the root" >&2
        cp -a "$lower/." "$r/"
    fi
    mount -t proc proc "$r/proc"
    mount --rbind /dev "$r/dev"
    mount --rbind /sys "$r/sys"
    mount -t tmpfs tmpfs "$r/tmp"
    # apt may fetch a dependency; a link in the copy could point into the host.
    rm -f "$r/etc/resolv.conf"
    cp -L /etc/resolv.conf "$r/etc/" 2>/dev/null || true
    mkdir -p "$r/src"
    tar -xf "$work/src.tar" -C "$r/src"
}

# Inside the namespace: the mounts, then everything run in the root.
inside() {
    mount_root "$1"
    cp "$deb" "$box/root/tmp/"

    step "build with GCC 14, Qt 6.8, CMake 3.31" build_in_root
    if grep -q "^ok build" "$work/results"; then
        step "test suite (ctest)" in_root nice -n 10 ctest --test-dir /src/build-debian13 --output-on-failure -j 2
        # The same arithmetic from another compiler: byte for byte the host's answers.
        step "driver built on trixie answers as the host's" \
            python3 tests/cross/same_answers.py "$PWD/build/bin/talvero-axiscalc" -- \
            chroot "$box/root" /src/build-debian13/bin/talvero-axiscalc
    fi
    step "Debian 12 amd64 package installs with apt" \
        in_root apt-get install -y -qq -o Dpkg::Use-Pty=0 --no-install-recommends "/tmp/${deb##*/}"
    step "installed driver answers the README's example" answers_example in_root /usr/bin/talvero-axiscalc
    step "installed window opens, stays up, closes" \
        in_root python3 /src/tests/debian13/window_once.py /usr/bin/Talvero
}

# inside_plain LOWER CELL...: inside a namespace, the plain-CMake builds in a
# copy of the root LOWER.
inside_plain() {
    mount_root "$1"
    shift
    local cell
    for cell in "$@"; do
        step "plain CMake in the ${lower_name:-root}: $cell" in_root /src/workshop/plain-cmake.sh "$cell"
    done
}

# in_root COMMAND...: runs a command in the root with a clean environment
# (but for the sources' date: the copy of the sources there has no git).
in_root() {
    chroot "$box/root" /usr/bin/env -i PATH=/usr/local/bin:/usr/bin:/usr/sbin:/bin:/sbin HOME=/root \
        LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive ${SOURCE_DATE_EPOCH:+SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH} "$@"
}

build_in_root() {
    in_root sh -c 'cd /src && cmake --preset dev -B /src/build-debian13 -DTALVERO_BUILD_BENCH=OFF' >/dev/null &&
        in_root nice -n 10 cmake --build /src/build-debian13 -j 2
}

# answers_example COMMAND...: the driver started by COMMAND answers the
# README's example line exactly.
answers_example() {
    local got
    got=$(printf '%s\n' "$README_LINE" | "$@") || return 1
    [ "$got" = "$README_ANSWER" ] || { echo "got: $got" >&2; return 1; }
}

# The arm64 package's dependencies, resolved by apt against trixie arm64's
# lists (kept in the arm64 root) from an empty system.
arm64_depends() {
    local armroot=$1 deb=$2 conf
    conf=$(foreign_apt arm64 "$work/apt-arm64" "$armroot/etc/apt/sources.list" "$armroot/var/lib/apt/lists")
    local out
    out=$(APT_CONFIG=$conf apt-get install -s "$deb" 2>&1) || { echo "$out" >&2; return 1; }
    grep -E '^Inst (talvero|libqt6|fonts-wine)' <<<"$out" >&2
    grep -q '^Inst talvero ' <<<"$out"
}

arm64_checks() {
    local armdeb armroot pkg=$work/arm64
    if [ ! -d build-arm64 ]; then
        echo "debian13: no build-arm64/ (./build.sh arm64 makes it): the arm64 checks are skipped" >&2
        echo "skipped arm64" >>"$work/results"
        return 0
    fi
    armdeb=build-arm64/talvero_$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-arm64/CMakeCache.txt)_arm64.deb
    if [ ! -f "$armdeb" ]; then
        echo "FAIL arm64 package in build-arm64/ 0" >>"$work/results"
        return 0
    fi
    if ! armroot=$(workshop/debian13-root.sh arm64 | tail -n 1); then
        echo "FAIL trixie arm64 root 0" >>"$work/results"
        return 0
    fi
    dpkg-deb -x "$armdeb" "$pkg"
    cat >"$work/arm64-Talvero" <<EOF
#!/bin/sh
QT_PLUGIN_PATH=$armroot/usr/lib/aarch64-linux-gnu/qt6/plugins exec qemu-aarch64-static -L $armroot $pkg/usr/bin/Talvero "\$@"
EOF
    chmod +x "$work/arm64-Talvero"
    step "arm64 package's dependencies resolve on trixie arm64" arm64_depends "$armroot" "$PWD/$armdeb"
    step "arm64 driver on trixie's libraries answers as the host's" \
        python3 tests/cross/same_answers.py "$PWD/build/bin/talvero-axiscalc" -- \
        qemu-aarch64-static -L "$armroot" "$pkg/usr/bin/talvero-axiscalc"
    step "arm64 window on trixie's libraries opens, stays up, closes" \
        python3 tests/debian13/window_once.py "$work/arm64-Talvero" 120
}

if [ "${1:-}" = --inside ]; then
    work=$2 deb=$4 box=$2/full
    inside "$3"
    exit 0
fi
if [ "${1:-}" = --inside-plain ]; then
    work=$2 lower=$3 lower_name=$4
    box=$work/plain-${lower_name%% *}
    shift 4
    inside_plain "$lower" "$@"
    exit 0
fi

self=$(realpath "$0")
cd "$(dirname "$self")/.."
[ "$(id -u)" -eq 0 ] || { echo "debian13: needs root (chroot, mounts)" >&2; exit 1; }
if [ "${1:-}" = plain ]; then
    [ $# -ge 3 ] || { echo "usage: $0 plain amd64|builddeps CELL..." >&2; exit 2; }
    flavour=$2
    shift 2
    cells=("$@")
else
    [ -f build/CPackConfig.cmake ] || { echo "debian13: no build/ (./build.sh unit makes it)" >&2; exit 1; }
    flavour=
fi
start=$SECONDS
work=$(mktemp -d /var/tmp/talvero-debian13.XXXXXX)
ns=
cleanup() {
    [ -z "$ns" ] || kill -KILL "$ns" 2>/dev/null || true
    wait 2>/dev/null || true
    # The namespace's mounts went with it; stay on this file system anyway.
    rm -rf --one-file-system "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
: >"$work/results"

# in_namespace WHAT ARG...: this script again with ARG... in a mount and
# PID namespace of its own; WHAT names it where it fails as a whole.
in_namespace() {
    local what=$1
    shift
    unshare --mount --pid --fork --propagation private --kill-child "$self" "$@" &
    ns=$!
    wait "$ns" || echo "FAIL $what 0" >>"$work/results"
    ns=
}

git ls-files -z | tar --null -T - -cf "$work/src.tar"
if [ -n "$flavour" ]; then
    lower=$(workshop/debian13-root.sh "$flavour" | tail -n 1)
    in_namespace "trixie $flavour root" --inside-plain "$work" "$lower" "$flavour root" "${cells[@]}"
else
    root=$(workshop/debian13-root.sh amd64 | tail -n 1)
    builddeps=$(workshop/debian13-root.sh builddeps | tail -n 1)
    cpack --config build/CPackConfig.cmake -G DEB -B "$work/deb" >/dev/null
    deb=$(ls "$work"/deb/talvero_*_amd64.deb)
    in_namespace "trixie root" --inside "$work" "$root" "$deb"
    arm64_checks
    in_namespace "trixie build-dependencies root" \
        --inside-plain "$work" "$builddeps" "builddeps root, only the build dependencies" gcc:None
fi

failed=$(grep -c '^FAIL' "$work/results" || true)
passed=$(grep -c '^ok' "$work/results" || true)
echo "debian13: $passed passed, $failed failed$(grep -q '^skipped arm64' "$work/results" && echo ', arm64 skipped'
    ) in $((SECONDS - start)) s"
grep -E '^(ok|FAIL)' "$work/results" | while read -r state rest; do
    printf '  %-4s %4d s  %s\n' "$state" "${rest##* }" "${rest% *}"
done
[ "$failed" -eq 0 ]
