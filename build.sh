#!/usr/bin/env bash
# One command for everything on a Debian machine. Each installs the Debian
# packages it needs when they are missing, then:
#   ./build.sh run        builds and opens the window (needs a desktop session)
#   ./build.sh build      builds everything without opening the window
#   ./build.sh test       every check below in turn, each stage timed
#   ./build.sh unit       builds and runs the test suite (build/)
#   ./build.sh sanitize   the test suite under ASan + UBSan (build-asan/)
#   ./build.sh fuzz       each libFuzzer target for its short budget (build-fuzz/)
#   ./build.sh fuzz-long  each target for 10^7 inputs, the arithmetic check's full run included
#   ./build.sh lint       clang-format and clang-tidy over our sources
#   ./build.sh windows    the whole program for Windows with its zip and installer, tested under wine (build-win/)
#   ./build.sh arm64      cross-builds for 64-bit ARM, tests under qemu, arm64 .deb (build-arm64/)
#   ./build.sh debian13   the suite built and run in a Debian 13 root, the Debian 12 packages installed there
#   ./build.sh plain      built as distributions build it: GCC and clang, every build type, Debian's flags, on 12 and 13
#   ./build.sh packages   the packages of the three platforms without their tests (build/, build-arm64/, build-win/)
#   ./build.sh reproduce  the packages built in two fresh clones, compared byte for byte (diffoscope on a difference)
# Extra arguments after run, build, unit or windows go to CMake.
# The stages live in workshop/ (stages.sh), their configurations in
# CMakePresets.json, the packages they install in workshop/packages.txt.
set -euo pipefail
cd "$(dirname "$0")"
. workshop/common.sh
. workshop/stages.sh

# The window opens on a desktop session: say so before anything is built.
need_display() {
    [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && return 0
    echo "build.sh run: the window needs a desktop session (X11 or Wayland), and this shell has none" >&2
    echo "(neither DISPLAY nor WAYLAND_DISPLAY is set). To build without opening it: ./build.sh build" >&2
    exit 1
}

usage() {
    sed -n '2,/^# Extra/s/^# \{0,1\}//p' "$0"
}

# One compound command, read whole before it runs: editing this file while
# it runs cannot change what it does next.
{
case "${1:-}" in
    build) shift; install_groups run unit; build dev build "$@" ;;
    unit) shift; unit "$@" ;;
    sanitize) sanitize ;;
    fuzz) fuzz ;;
    fuzz-long) fuzz_long ;;
    lint) lint ;;
    windows) shift; windows "$@" ;;
    arm64) arm64 ;;
    debian13) debian13 ;;
    plain) plain ;;
    packages) packages_stage ;;
    reproduce) reproduce ;;
    test) test_all ;;
    run) shift; need_display; install_groups run; run "$@" ;;
    -h | --help | help) usage ;;
    *) usage >&2; exit 2 ;;
esac
exit
}
