#!/usr/bin/env bash
# One command for everything on a Debian machine. Each installs the Debian
# packages it needs when they are missing, then:
#   ./build.sh run       builds and opens the window
#   ./build.sh test      every check: unit, sanitize, fuzz, lint, windows and arm64 below
#   ./build.sh unit      builds and runs the test suite (build/)
#   ./build.sh sanitize  the test suite under ASan + UBSan (build-asan/)
#   ./build.sh fuzz      each libFuzzer target for 10^6 inputs, the arithmetic check for 10^7 (build-fuzz/)
#   ./build.sh lint      clang-format and clang-tidy over our sources
#   ./build.sh windows   the whole program for Windows with its zip and installer, tested under wine (build-win/)
#   ./build.sh arm64     cross-builds for 64-bit ARM, tests under qemu, arm64 .deb (build-arm64/)
#   ./build.sh build     builds only
# Extra arguments after unit, build or run go to CMake.
set -euo pipefail
cd "$(dirname "$0")"

# What each command needs on top of what building and running the window
# needs. Each command installs only its own groups.
pkgs_run=(cmake ninja-build g++ qt6-base-dev nlohmann-json3-dev fonts-wine qt6-translations-l10n)
pkgs_unit=(libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core xvfb xauth xdotool x11-utils openbox
           python3 python3-pyatspi at-spi2-core dbus dbus-x11 imagemagick dpkg-dev desktop-file-utils appstream file
           lintian)
# clang, and after it install_clang_runtime.
pkgs_clang=(clang)
pkgs_lint=(clang-tidy clang-format)
pkgs_arm64=(g++-aarch64-linux-gnu binutils-aarch64-linux-gnu qemu-user-static debian-archive-keyring)
# Windows: cross compiler, Qt's source package (dpkg-dev), wine, the installer
# and zip tools, pefile to read the executables, GoogleTest's sources, and an
# X server with a window manager for the window tests.
pkgs_windows=(g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64 wine64 nsis zip dpkg-dev perl
              python3-pefile debian-archive-keyring googletest python3 xvfb xauth xdotool x11-utils openbox imagemagick)

# install_missing PACKAGE...: installs those of the packages that are missing.
install_missing() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# install_clang_runtime: the sanitizer and libFuzzer runtime of the installed
# clang's version (libclang-rt-14-dev on Debian 12).
install_clang_runtime() {
    install_missing "libclang-rt-$(clang -dumpversion | cut -d. -f1)-dev"
}

# configure_and_build DIR [cmake options...]
configure_and_build() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "$@"
    cmake --build "$dir" -j 2
}

# The window alone: no tests, no benchmarks, so nothing else needs installing.
run() {
    configure_and_build build -DTALVERO_BUILD_TESTS=OFF -DTALVERO_BUILD_BENCH=OFF "$@"
    exec build/bin/Talvero
}

unit() {
    install_missing "${pkgs_run[@]}" "${pkgs_unit[@]}"
    configure_and_build build -DTALVERO_BUILD_TESTS=ON -DTALVERO_BUILD_BENCH=ON "$@"
    ctest --test-dir build --output-on-failure -j 2
}

sanitize() {
    install_missing "${pkgs_run[@]}" "${pkgs_unit[@]}"
    configure_and_build build-asan -DTALVERO_SANITIZE=ON -DTALVERO_BUILD_BENCH=OFF
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir build-asan --output-on-failure -j 2
}

fuzz() {
    install_missing "${pkgs_run[@]}" "${pkgs_unit[@]}" "${pkgs_clang[@]}"
    install_clang_runtime
    CXX=clang++ configure_and_build build-fuzz -DTALVERO_FUZZ=ON -DTALVERO_BUILD_UI=OFF \
        -DTALVERO_BUILD_BENCH=OFF -DTALVERO_BUILD_TESTS=OFF
    local work failed=() passed=0
    work=$(mktemp -d)
    trap 'rm -rf "$work"' RETURN
    # target:runs[:seconds]. The differential check of the arithmetic runs
    # all its 10^7 inputs (0: no time limit); the others stop after two
    # minutes at most.
    local entry target runs seconds
    for entry in fuzz_integer:1000000 fuzz_real:1000000 fuzz_format:1000000 fuzz_calc:1000000 \
        fuzz_driver:1000000 fuzz_extended:10000000:0; do
        IFS=: read -r target runs seconds <<<"$entry"
        # New inputs go to the scratch folder, the checked-in seeds stay as
        # they are; findings (crash-, leak-, timeout-, oom-) are kept.
        local artifacts=build-fuzz/artifacts/$target status=0
        rm -rf "$artifacts" && mkdir -p "$artifacts" "$work/$target"
        build-fuzz/bin/$target -runs="$runs" -max_total_time="${seconds:-120}" -print_final_stats=1 \
            -artifact_prefix="$artifacts/" "$work/$target" "fuzz/corpus/$target" >"$work/$target.log" 2>&1 || status=$?
        grep -E 'Done|stat::number_of_executed_units|ERROR|property' "$work/$target.log" || true
        local findings
        findings=$(find "$artifacts" -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*')
        if [ "$status" -ne 0 ] || [ -n "$findings" ]; then
            echo "fuzz: $target failed (exit $status); findings in $artifacts/" >&2
            failed+=("$target")
        else
            passed=$((passed + 1))
        fi
    done
    echo "fuzz: $passed passed, ${#failed[@]} failed${failed:+ (${failed[*]})}"
    [ ${#failed[@]} -eq 0 ]
}

lint() {
    install_missing "${pkgs_run[@]}" "${pkgs_unit[@]}" "${pkgs_clang[@]}" "${pkgs_lint[@]}"
    install_clang_runtime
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

# The whole program for Windows: Qt for Windows (built once per machine and
# cached, see cmake/build-qt-windows.sh), the window, the driver, their
# tests under wine, the portable zip and the installer; the driver's answers
# compared byte for byte with a Linux build's.
windows() {
    install_missing "${pkgs_run[@]}" "${pkgs_windows[@]}"
    cmake/build-qt-windows.sh
    cmake -S . -B build-win/linux -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVERO_BUILD_UI=OFF \
        -DTALVERO_BUILD_TESTS=OFF -DTALVERO_BUILD_BENCH=OFF
    cmake --build build-win/linux -j 2 --target axiscalc
    cmake -S . -B build-win -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" -DTALVERO_BUILD_BENCH=OFF \
        -DCMAKE_PREFIX_PATH="$(cmake/build-qt-windows.sh --prefix)" \
        -DTALVERO_LINUX_DRIVER="$PWD/build-win/linux/bin/talvero-axiscalc" "$@"
    cmake --build build-win -j 2
    ctest --test-dir build-win --output-on-failure -j 2
}

# The whole program for 64-bit ARM Linux (Raspberry Pi OS): cross-built
# against a cached Debian 12 arm64 sysroot, every test run under qemu, the
# driver's answers compared with the host build's, and the package.
arm64() {
    install_missing "${pkgs_run[@]}" "${pkgs_unit[@]}" "${pkgs_arm64[@]}"
    local sysroot host_driver
    sysroot=$(cmake/arm64-sysroot.sh)
    [ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build build -j 2 --target axiscalc
    host_driver=$PWD/build/bin/talvero-axiscalc
    configure_and_build build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
        -DTALVERO_SYSROOT="$sysroot" -DTALVERO_HOST_AXISCALC="$host_driver" -DTALVERO_BUILD_BENCH=OFF
    # Emulated, a monkey event takes 0.03 to 0.13 s: the default 20000
    # would take most of the stage, 500 take a minute at most.
    TALVERO_MONKEY_EVENTS=500 ctest --test-dir build-arm64 --output-on-failure -j 2
    cpack --config build-arm64/CPackConfig.cmake -G DEB -B build-arm64
    dpkg-deb -I build-arm64/talvero_1.0.0.0_arm64.deb
}

case "${1:-test}" in
    build) shift; install_missing "${pkgs_run[@]}" "${pkgs_unit[@]}"; configure_and_build build "$@" ;;
    unit) shift; unit "$@" ;;
    sanitize) sanitize ;;
    fuzz) fuzz ;;
    lint) lint ;;
    windows) shift; windows "$@" ;;
    arm64) arm64 ;;
    test) unit; sanitize; fuzz; lint; windows; arm64 ;;
    run) shift; install_missing "${pkgs_run[@]}"; run "$@" ;;
    *) echo "usage: $0 [test|unit|sanitize|fuzz|lint|windows|arm64|run|build]" >&2; exit 2 ;;
esac
