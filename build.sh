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
#   ./build.sh packages   the packages of the three platforms without their tests (build/, build-arm64/, build-win/)
#   ./build.sh reproduce  the packages built in two fresh clones, compared byte for byte (diffoscope on a difference)
# Extra arguments after unit, build or run go to CMake.
set -euo pipefail
cd "$(dirname "$0")"

# Every time a build writes into what it makes (rcc's resource dates, the
# packages' and archives' times) is the last commit's, so that the same
# sources give the same bytes (see cmake/artifacts.cmake).
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) || SOURCE_DATE_EPOCH=
fi
if [ -n "$SOURCE_DATE_EPOCH" ]; then export SOURCE_DATE_EPOCH; else unset SOURCE_DATE_EPOCH; fi

# What each command needs on top of what building and running the window
# needs. Each command installs only its own groups.
pkgs_run=(cmake ninja-build g++ qt6-base-dev nlohmann-json3-dev fonts-wine qt6-translations-l10n)
pkgs_unit=(libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core xvfb xauth xdotool x11-utils openbox
           python3 python3-pyatspi at-spi2-core dbus dbus-x11 imagemagick dpkg-dev desktop-file-utils appstream file
           lintian devscripts)
# clang, and after it install_clang_runtime.
pkgs_clang=(clang)
pkgs_lint=(clang-tidy clang-format)
pkgs_arm64=(g++-aarch64-linux-gnu binutils-aarch64-linux-gnu qemu-user-static debian-archive-keyring devscripts)
pkgs_debian13=(mmdebstrap debian-archive-keyring qemu-user-static)
# Windows: cross compiler, Qt's source package (dpkg-dev), wine, the installer
# and zip tools (strip-nondeterminism fixes the zip's order and times),
# pefile to read the executables, GoogleTest's sources, and an X server with
# a window manager for the window tests.
pkgs_windows=(g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64 wine64 nsis zip
              strip-nondeterminism dpkg-dev perl python3-pefile debian-archive-keyring googletest python3 xvfb xauth
              xdotool x11-utils openbox imagemagick)
# What shows the difference between two builds that should be the same.
pkgs_reproduce=(git diffoscope-minimal)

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
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
        -DTALVERO_WERROR=ON -DPython3_EXECUTABLE=/usr/bin/python3 "$@"
    cmake --build "$dir" -j 2
}

# The window alone: no tests, no benchmarks, so nothing else needs installing.
run() {
    configure_and_build build -DBUILD_TESTING=OFF -DTALVERO_BUILD_BENCH=OFF "$@"
    exec build/bin/Talvero
}

unit() {
    install_missing "${pkgs_run[@]}" "${pkgs_unit[@]}"
    configure_and_build build -DBUILD_TESTING=ON -DTALVERO_BUILD_BENCH=ON "$@"
    ctest --test-dir build --output-on-failure -j 2
    package build
}

# package DIR: the Debian package of the build in DIR, with SHA256SUMS beside it.
package() {
    cpack --config "$1/CPackConfig.cmake" -G DEB -B "$1"
    cat "$1/SHA256SUMS"
}

sanitize() {
    install_missing "${pkgs_run[@]}" "${pkgs_unit[@]}"
    configure_and_build build-asan -DTALVERO_SANITIZE=ON -DTALVERO_BUILD_BENCH=OFF
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir build-asan --output-on-failure -j 2
}

# fuzz_targets BUDGET...: builds the libFuzzer targets and runs each for its
# budget, target:runs[:seconds] (0 seconds: no time limit, 300 unless
# given), two at a time: a fuzzer uses one core. New inputs go to a scratch
# folder, the checked-in seeds stay as they are; findings (crash-, leak-,
# timeout-, oom-) are kept in build-fuzz/artifacts/.
fuzz_targets() {
    install_missing "${pkgs_run[@]}" "${pkgs_unit[@]}" "${pkgs_clang[@]}"
    install_clang_runtime
    CXX=clang++ configure_and_build build-fuzz -DTALVERO_FUZZ=ON -DTALVERO_BUILD_UI=OFF \
        -DTALVERO_BUILD_BENCH=OFF -DBUILD_TESTING=OFF
    local work entry target runs seconds pid targets=() running=() still
    work=$(mktemp -d)
    trap 'rm -rf "$work"; trap - RETURN' RETURN
    for entry in "$@"; do
        IFS=: read -r target runs seconds <<<"$entry"
        targets+=("$target")
        while [ ${#running[@]} -ge 2 ]; do
            wait -n "${running[@]}" || true
            still=()
            for pid in "${running[@]}"; do kill -0 "$pid" 2>/dev/null && still+=("$pid"); done
            running=("${still[@]}")
        done
        rm -rf "build-fuzz/artifacts/$target" && mkdir -p "build-fuzz/artifacts/$target" "$work/$target"
        {
            local status=0
            build-fuzz/bin/$target -runs="$runs" -max_total_time="${seconds:-300}" -print_final_stats=1 \
                -artifact_prefix="build-fuzz/artifacts/$target/" "$work/$target" "fuzz/corpus/$target" \
                >"$work/$target.log" 2>&1 || status=$?
            echo "$status" >"$work/$target.status"
        } &
        running+=($!)
    done
    wait "${running[@]}" 2>/dev/null || true
    local failed=() passed=0 findings
    for target in "${targets[@]}"; do
        echo "--- $target"
        grep -E 'Done|stat::number_of_executed_units|ERROR|property' "$work/$target.log" || true
        findings=$(find "build-fuzz/artifacts/$target" -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*')
        if [ "$(cat "$work/$target.status")" != 0 ] || [ -n "$findings" ]; then
            echo "fuzz: $target failed (exit $(cat "$work/$target.status")); findings in build-fuzz/artifacts/$target/" >&2
            failed+=("$target")
        else
            passed=$((passed + 1))
        fi
    done
    echo "fuzz: $passed passed, ${#failed[@]} failed${failed:+ (${failed[*]})}"
    [ ${#failed[@]} -eq 0 ]
}

# The short budgets of ./build.sh test. Measured from the seeds, each
# target's edge coverage stops growing well inside its run count (the last
# new edge came at #6.5k for fuzz_integer, #480k fuzz_real, #33k
# fuzz_format, #310k fuzz_calc); fuzz_driver's still creeps up past #100k
# (1851 edges at #100k, 1861 at #148k), and
# fuzz_extended, a differential check of generated numbers, has all its
# edges from its first inputs: its strength is the count of comparisons.
fuzz() {
    fuzz_targets fuzz_driver:100000 fuzz_integer:100000 fuzz_real:1000000 fuzz_format:200000 fuzz_calc:1000000 \
        fuzz_extended:1000000
}

# The long runs, not part of ./build.sh test: 10^7 inputs each with no time
# limit, the differential check of the arithmetic's full run among them.
fuzz_long() {
    fuzz_targets fuzz_integer:10000000:0 fuzz_real:10000000:0 fuzz_format:10000000:0 fuzz_calc:10000000:0 \
        fuzz_driver:10000000:0 fuzz_extended:10000000:0
}

lint() {
    install_missing "${pkgs_run[@]}" "${pkgs_unit[@]}" "${pkgs_clang[@]}" "${pkgs_lint[@]}"
    install_clang_runtime
    [ -f build/compile_commands.json ] || configure_and_build build
    [ -f build-fuzz/compile_commands.json ] || CXX=clang++ configure_and_build build-fuzz -DTALVERO_FUZZ=ON \
        -DTALVERO_BUILD_UI=OFF -DTALVERO_BUILD_BENCH=OFF -DBUILD_TESTING=OFF
    # The start-up probe is built on request only; clang-tidy reads its moc output.
    cmake --build build -j 2 --target first_frame
    git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
    # clang-tidy counts the warnings it hid in system headers; only findings matter.
    git ls-files 'calc/*.cpp' 'ui/*.cpp' 'tools/*.cpp' 'tests/*.cpp' 'bench/*.cpp' 'Talvero.cpp' |
        xargs -P 2 -n 4 clang-tidy -p build --quiet 2>&1 | { grep -v 'warnings generated\.$' || true; }
    git ls-files 'fuzz/*.cpp' | xargs clang-tidy -p build-fuzz --quiet 2>&1 | { grep -v 'warnings generated\.$' || true; }
    echo "lint: clang-format and clang-tidy clean"
}

# project_version BUILD_DIR: the version the build's CMakeLists.txt gives.
project_version() {
    sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$1/CMakeCache.txt"
}

# The driver every cross build compares its answers with (its same_answers
# test): the host build's, built in build/ and shared by the cross stages.
reference_driver() {
    [ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
    cmake --build build -j 2 --target axiscalc >&2
    echo "$PWD/build/bin/talvero-axiscalc"
}

# await NAME: waits for the background job NAME started by prefetch, if
# any. When it failed, the stage's own call makes the thing again in the
# foreground, where its error shows.
await() {
    local pid_var=prefetch_${1//-/_}
    local pid=${!pid_var:-}
    [ -n "$pid" ] || return 0
    echo "Waiting for $1 (build-logs/$1.log)"
    wait "$pid" || echo "$1 failed in the background (build-logs/$1.log); trying again" >&2
    unset "$pid_var"
}

# The whole program for Windows: Qt for Windows (built once per machine and
# cached, see cmake/build-qt-windows.sh), the window, the driver, their
# tests under wine, the portable zip and the installer; the driver's answers
# compared byte for byte with the Linux build's.
windows() {
    install_missing "${pkgs_run[@]}" "${pkgs_unit[@]}" "${pkgs_windows[@]}"
    build_windows -DTALVERO_REFERENCE_DRIVER="$(reference_driver)" "$@"
    ctest --test-dir build-win --output-on-failure -j 2
    cat build-win/SHA256SUMS
}

# build_windows [cmake options...]: Qt for Windows, then build-win/ (its
# zip, installer and SHA256SUMS are part of the build).
build_windows() {
    await qt-windows
    cmake/build-qt-windows.sh
    cmake -S . -B build-win -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTALVERO_WERROR=ON -DPython3_EXECUTABLE=/usr/bin/python3 \
        -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" -DTALVERO_BUILD_BENCH=OFF \
        -DCMAKE_PREFIX_PATH="$(cmake/build-qt-windows.sh --prefix)" "$@"
    cmake --build build-win -j 2
}

# The whole program for 64-bit ARM Linux (Raspberry Pi OS): cross-built
# against a cached Debian 12 arm64 sysroot, every test run under qemu, the
# driver's answers compared with the host build's, and the package.
arm64() {
    install_missing "${pkgs_run[@]}" "${pkgs_unit[@]}" "${pkgs_arm64[@]}"
    build_linux_cross arm64 cmake/aarch64-linux-gnu.cmake -DTALVERO_REFERENCE_DRIVER="$(reference_driver)"
    ctest --test-dir build-arm64 --output-on-failure -j 2
    package build-arm64
    dpkg-deb -I "build-arm64/talvero_$(project_version build-arm64)_arm64.deb"
}

# build_linux_cross ARCH TOOLCHAIN [cmake options...]: the Debian sysroot
# for ARCH, then build-ARCH/ with the toolchain file TOOLCHAIN.
build_linux_cross() {
    local arch=$1 toolchain=$2 sysroot
    shift 2
    await "$arch-sysroot"
    sysroot=$(cmake/debian-sysroot.sh "$arch")
    configure_and_build "build-$arch" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DTALVERO_SYSROOT="$sysroot" -DTALVERO_BUILD_BENCH=OFF "$@"
}

# What a release ships, without the tests: the Debian packages for amd64
# (build/) and arm64 (build-arm64/), the Windows zip and installer
# (build-win/), each with SHA256SUMS.
packages() {
    install_missing "${pkgs_run[@]}" "${pkgs_unit[@]}" "${pkgs_arm64[@]}" "${pkgs_windows[@]}"
    configure_and_build build -DBUILD_TESTING=OFF -DTALVERO_BUILD_BENCH=OFF
    package build
    build_linux_cross arm64 cmake/aarch64-linux-gnu.cmake -DBUILD_TESTING=OFF
    package build-arm64
    build_windows -DBUILD_TESTING=OFF
    cat build-win/SHA256SUMS
}

# Two fresh clones of the last commit, in folders of different names and
# depths, each building the packages one after the other (so at different
# times): every artifact must come out byte for byte the same. Any that
# differs is shown with diffoscope. Not part of ./build.sh test: it builds
# everything twice.
reproduce() {
    install_missing "${pkgs_run[@]}" "${pkgs_unit[@]}" "${pkgs_arm64[@]}" "${pkgs_windows[@]}" "${pkgs_reproduce[@]}"
    local start=$SECONDS work commit clone dir file differ=0 same=0
    commit=$(git rev-parse HEAD)
    work=$(mktemp -d /var/tmp/talvero-reproduce.XXXXXX)
    local clones=("$work/one/talvero" "$work/second/clone/of-talvero")
    for clone in "${clones[@]}"; do
        echo "=== reproduce: $commit in $clone"
        git clone -q --no-local --no-checkout "$PWD" "$clone"
        git -C "$clone" checkout -q --detach "$commit"
        if ! (cd "$clone" && unset SOURCE_DATE_EPOCH && ./build.sh packages) >"$clone.log" 2>&1; then
            tail -n 30 "$clone.log" >&2
            echo "reproduce: the build in $clone failed (log: $clone.log)" >&2
            return 1
        fi
    done
    for dir in build build-arm64 build-win; do
        for file in "${clones[0]}/$dir"/SHA256SUMS "${clones[0]}/$dir"/talvero*.deb "${clones[0]}/$dir"/talvero*.zip \
                    "${clones[0]}/$dir"/talvero*-setup.exe; do
            [ -f "$file" ] || continue
            if cmp -s "$file" "${clones[1]}/${file#"${clones[0]}"/}"; then
                echo "same:   $dir/${file##*/}"
                same=$((same + 1))
            else
                echo "DIFFER: $dir/${file##*/}"
                differ=$((differ + 1))
                diffoscope --text - "$file" "${clones[1]}/${file#"${clones[0]}"/}" || true
            fi
        done
    done
    echo "reproduce: $same passed, $differ failed in $((SECONDS - start)) s"
    [ "$differ" -eq 0 ] && [ "$same" -gt 0 ] && rm -rf "$work"
    [ "$differ" -eq 0 ]
}

# Debian 13 (trixie): the whole suite built and run in a cached trixie root
# (cmake/debian13-root.sh), the Debian 12 amd64 package installed there with
# apt and started, the arm64 package's dependencies resolved against trixie
# arm64 and its driver and window run on trixie's arm64 libraries under qemu.
# Takes the packages from build/ and, when there, build-arm64/.
debian13() {
    install_missing "${pkgs_run[@]}" "${pkgs_unit[@]}" "${pkgs_debian13[@]}"
    await debian13-roots
    [ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build build -j 2
    tests/debian13/run.sh
}

# What the later stages take from outside the clone (Qt for Windows, the
# arm64 sysroot, the Debian 13 roots) is made into the cache in the
# background while the first stages run: it waits on the network, or takes
# at nice 19 the CPU time the tests leave idle. A stage that needs it waits
# for it (await).
prefetch() {
    mkdir -p build-logs
    nice -n 19 cmake/build-qt-windows.sh >build-logs/qt-windows.log 2>&1 &
    prefetch_qt_windows=$!
    nice -n 19 cmake/debian-sysroot.sh arm64 >build-logs/arm64-sysroot.log 2>&1 &
    prefetch_arm64_sysroot=$!
    { nice -n 19 cmake/debian13-root.sh amd64 && nice -n 19 cmake/debian13-root.sh arm64; } \
        >build-logs/debian13-roots.log 2>&1 &
    prefetch_debian13_roots=$!
}

# timed STAGE: runs the stage and notes how long it took.
stage_times=()
timed() {
    local start=$SECONDS
    echo "=== stage $1"
    "$@"
    stage_times+=("$1 $((SECONDS - start)) s")
    echo "=== stage $1: $((SECONDS - start)) s"
}

# Every check in turn. All packages are installed first, in one go; then
# the background work starts and the stages run, each timed.
test_all() {
    test_start=$SECONDS
    install_missing "${pkgs_run[@]}" "${pkgs_unit[@]}" "${pkgs_clang[@]}" "${pkgs_lint[@]}" \
        "${pkgs_windows[@]}" "${pkgs_arm64[@]}" "${pkgs_debian13[@]}"
    install_clang_runtime
    echo "=== packages: $((SECONDS - test_start)) s"
    # On the way out, failed or not: the times so far, and no background
    # work left running.
    trap 'printf "=== %s\n" "${stage_times[@]}" "all $((SECONDS - test_start)) s"; kill $(jobs -p) 2>/dev/null || true' EXIT
    prefetch
    timed unit
    timed sanitize
    timed fuzz
    timed lint
    timed windows
    timed arm64
    timed debian13
}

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
    build) shift; install_missing "${pkgs_run[@]}" "${pkgs_unit[@]}"; configure_and_build build "$@" ;;
    unit) shift; unit "$@" ;;
    sanitize) sanitize ;;
    fuzz) fuzz ;;
    fuzz-long) fuzz_long ;;
    lint) lint ;;
    windows) shift; windows "$@" ;;
    arm64) arm64 ;;
    debian13) debian13 ;;
    packages) packages ;;
    reproduce) reproduce ;;
    test) test_all ;;
    run) shift; need_display; install_missing "${pkgs_run[@]}"; run "$@" ;;
    -h | --help | help) usage ;;
    *) usage >&2; exit 2 ;;
esac
exit
}
