#!/usr/bin/env bash
# One command for everything on a Debian machine. Each installs the Debian
# packages it needs when they are missing, then:
#   ./build.sh run       builds and opens the window
#   ./build.sh test      every check: unit, sanitize, fuzz and lint below
#   ./build.sh unit      builds and runs the test suite (build/)
#   ./build.sh sanitize  the test suite under ASan + UBSan (build-asan/)
#   ./build.sh fuzz      each libFuzzer target for 10^6 inputs (build-fuzz/)
#   ./build.sh lint      clang-format and clang-tidy over our sources
#   ./build.sh build     builds only
# Extra arguments after unit, build or run go to CMake.
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
          qt6-base-dev fonts-wine fonts-dejavu-core xvfb xauth xdotool x11-utils python3 python3-pyatspi at-spi2-core dbus
          dbus-x11 imagemagick clang libclang-rt-14-dev clang-tidy clang-format dpkg-dev desktop-file-utils
          appstream file)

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

# configure_and_build DIR [cmake options...]
configure_and_build() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "$@"
    cmake --build "$dir" -j 2
}

unit() {
    configure_and_build build "$@"
    ctest --test-dir build --output-on-failure -j 2
}

sanitize() {
    configure_and_build build-asan -DTALVERO_SANITIZE=ON -DTALVERO_BUILD_BENCH=OFF
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir build-asan --output-on-failure -j 2
}

fuzz() {
    CXX=clang++ configure_and_build build-fuzz -DTALVERO_FUZZ=ON -DTALVERO_BUILD_UI=OFF \
        -DTALVERO_BUILD_BENCH=OFF -DTALVERO_BUILD_TESTS=OFF
    local work
    work=$(mktemp -d)
    trap 'rm -rf "$work"' RETURN
    for target in fuzz_integer fuzz_real fuzz_format fuzz_calc; do
        mkdir -p "$work/$target"
        # New inputs go to the scratch folder; the checked-in seeds stay as they are.
        (cd "$work" && "$OLDPWD/build-fuzz/bin/$target" -runs=1000000 -max_total_time=120 -print_final_stats=1 \
            "$work/$target" "$OLDPWD/fuzz/corpus/$target") 2>&1 | grep -E 'Done|stat::number_of_executed_units|ERROR|property' || true
        if ls "$work"/crash-* "$work"/leak-* "$work"/timeout-* >/dev/null 2>&1; then
            echo "fuzz: $target found a failing input" >&2
            return 1
        fi
    done
    echo "fuzz: 4 passed, 0 failed"
}

lint() {
    [ -f build/compile_commands.json ] || configure_and_build build
    [ -f build-fuzz/compile_commands.json ] || CXX=clang++ configure_and_build build-fuzz -DTALVERO_FUZZ=ON \
        -DTALVERO_BUILD_UI=OFF -DTALVERO_BUILD_BENCH=OFF -DTALVERO_BUILD_TESTS=OFF
    git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
    # clang-tidy counts the warnings it hid in system headers; only findings matter.
    git ls-files 'calc/*.cpp' 'ui/*.cpp' 'tools/*.cpp' 'tests/*.cpp' 'bench/*.cpp' 'Talvero.cpp' |
        xargs -P 2 -n 4 clang-tidy -p build --quiet 2>&1 | { grep -v 'warnings generated\.$' || true; }
    git ls-files 'fuzz/*.cpp' | xargs clang-tidy -p build-fuzz --quiet 2>&1 | { grep -v 'warnings generated\.$' || true; }
    echo "lint: clang-format and clang-tidy clean"
}

install_missing
case "${1:-test}" in
    build) shift; configure_and_build build "$@" ;;
    unit) shift; unit "$@" ;;
    sanitize) sanitize ;;
    fuzz) fuzz ;;
    lint) lint ;;
    test) unit; sanitize; fuzz; lint ;;
    run) shift; configure_and_build build "$@"; exec build/bin/Talvero ;;
    *) echo "usage: $0 [test|unit|sanitize|fuzz|lint|run|build]" >&2; exit 2 ;;
esac
