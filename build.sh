#!/usr/bin/env bash
# One command for everything on a Debian machine:
#   ./build.sh test    install what is missing, build, run every test
#   ./build.sh run     install what is missing, build, open the window
#   ./build.sh build   install what is missing, build
# The build tree is build/ (override with BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")"
BUILD_DIR=${BUILD_DIR:-build}

packages=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
          qt6-base-dev fonts-wine xvfb xauth xdotool x11-utils python3 python3-pyatspi at-spi2-core dbus
          dbus-x11 imagemagick)

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build() {
    install_missing
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    cmake --build "$BUILD_DIR" -j 2
}

case "${1:-test}" in
    build) shift; build "$@" ;;
    test)  shift; build "$@"; ctest --test-dir "$BUILD_DIR" --output-on-failure -j 2 ;;
    run)   shift; build "$@"; exec "$BUILD_DIR/bin/Talvero" ;;
    *) echo "usage: $0 [test|run|build] [cmake options]" >&2; exit 2 ;;
esac
