# Sourced by build.sh: one function a stage. Each installs the package
# groups it needs (packages.txt), configures with a preset of
# CMakePresets.json, builds and checks.

# The window alone: no tests, no benchmarks, so nothing else needs installing.
run() {
    build window build "$@"
    exec build/bin/Talvero
}

unit() {
    install_groups run unit speech
    build dev build "$@"
    ctest --test-dir build --output-on-failure -j 2
    package build
}

# package DIR: the Debian package of the build in DIR, with SHA256SUMS beside it.
package() {
    cpack --config "$1/CPackConfig.cmake" -G DEB -B "$1"
    cat "$1/SHA256SUMS"
}

sanitize() {
    install_groups run unit
    build sanitize build-asan
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir build-asan --output-on-failure -j 2
}

# fuzz_targets BUDGET...: builds the libFuzzer targets and runs each for its
# budget, target:runs[:seconds] (0 seconds: no time limit, 300 unless
# given), two at a time: a fuzzer uses one core. Says when each starts and
# ends, and every 30 s how far the running ones are. New inputs go to a
# scratch folder, the checked-in seeds stay as they are; findings (crash-,
# leak-, timeout-, oom-) are kept in build-fuzz/artifacts/. The mutations
# follow a fixed seed, so that a run answers the same each time for the same
# tree; TALVERO_FUZZ_SEED=0 lets libFuzzer pick one, for a search of new
# ground (a finding then joins fuzz/corpus/ as a seed).
fuzz_targets() {
    install_groups run unit clang
    install_clang_runtime
    build fuzz build-fuzz
    local work entry target runs seconds targets=() running=() report=$((SECONDS + 30))
    work=$(mktemp -d)
    trap 'rm -rf "$work"; trap - RETURN' RETURN
    for entry in "$@"; do
        IFS=: read -r target runs seconds <<<"$entry"
        targets+=("$target")
        while [ ${#running[@]} -ge 2 ]; do fuzz_wait; done
        rm -rf "build-fuzz/artifacts/$target" && mkdir -p "build-fuzz/artifacts/$target" "$work/$target"
        echo "fuzz: $target, $runs inputs"
        {
            local status=0
            build-fuzz/bin/$target -runs="$runs" -seed="${TALVERO_FUZZ_SEED:-1}" -max_total_time="${seconds:-300}" \
                -print_final_stats=1 \
                -artifact_prefix="build-fuzz/artifacts/$target/" "$work/$target" "fuzz/corpus/$target" \
                >"$work/$target.log" 2>&1 || status=$?
            echo "$status" >"$work/$target.status"
        } &
        running+=($!)
    done
    while [ ${#running[@]} -gt 0 ]; do fuzz_wait; done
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

# fuzz_wait: a second of fuzz_targets' wait for its running targets (the
# caller's running, work and report), each 30 s the last count libFuzzer
# printed for every target still running.
fuzz_wait() {
    local pid still=() log
    sleep 1
    for pid in "${running[@]}"; do
        if kill -0 "$pid" 2>/dev/null; then still+=("$pid"); else wait "$pid" || true; fi
    done
    running=("${still[@]}")
    if [ "$SECONDS" -ge "$report" ]; then
        report=$((SECONDS + 30))
        for log in "$work"/*.log; do
            [ -f "${log%.log}.status" ] && continue
            log=${log##*/}
            echo "fuzz: ${log%.log} at input $(grep -o '^#[0-9]*' "$work/$log" | tail -n 1 | tr -d '#')"
        done
    fi
}

# The short budgets of ./build.sh test. Measured from the seeds, each
# target's edge coverage stops growing well inside its run count (the last
# new edge came at #6.5k for fuzz_integer, #480k fuzz_real, #33k
# fuzz_format, #310k fuzz_calc); fuzz_driver's still creeps up past #100k
# (1851 edges at #100k, 1861 at #148k), and
# fuzz_extended, a differential check of generated numbers, has all its
# edges from its first inputs: its strength is the count of comparisons.
# fuzz_rational has its last edge by #50k (479 edges; none more up to
# #10M); fuzz_commandline, with twenty options to combine, creeps on
# (1925 edges at #100k, 2090 at #10M): 2·10^5 inputs, about 8 s.
fuzz() {
    fuzz_targets fuzz_driver:100000 fuzz_integer:100000 fuzz_real:1000000 fuzz_format:200000 fuzz_calc:1000000 \
        fuzz_extended:1000000 fuzz_shortest:300000 fuzz_commandline:200000 fuzz_rational:50000
}

# The long runs, not part of ./build.sh test: 10^7 inputs each with no time
# limit, the differential check of the arithmetic's full run among them.
fuzz_long() {
    fuzz_targets fuzz_integer:10000000:0 fuzz_real:10000000:0 fuzz_format:10000000:0 fuzz_calc:10000000:0 \
        fuzz_driver:10000000:0 fuzz_extended:10000000:0 fuzz_shortest:10000000:0 fuzz_commandline:10000000:0 \
        fuzz_rational:10000000:0
}

# compiled_in DIR: of the file names on stdin, those the build in DIR
# compiles (its compile_commands.json); the others are sources for another
# Qt version (ui/CMakeLists.txt picks them), named on stderr.
compiled_in() {
    python3 -c '
import json, os, sys
with open(os.path.join(sys.argv[1], "compile_commands.json")) as f:
    compiled = {os.path.realpath(entry["file"]) for entry in json.load(f)}
for name in sys.stdin.read().split():
    if os.path.realpath(name) in compiled:
        print(name)
    else:
        print("lint: " + name + " is not built with this Qt, not checked by clang-tidy", file=sys.stderr)
' "$1"
}

lint() {
    install_groups run unit clang lint
    install_clang_runtime
    [ -f build/compile_commands.json ] || build dev build
    [ -f build-fuzz/compile_commands.json ] || build fuzz build-fuzz
    # The start-up probe is built on request only; clang-tidy reads its moc output.
    cmake --build build -j 2 --target first_frame
    workshop/named-paths.py
    git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
    # clang-tidy counts the warnings it hid in system headers; only findings matter.
    git ls-files 'calc/*.cpp' 'ui/*.cpp' 'axiscalc/*.cpp' 'tests/*.cpp' 'bench/*.cpp' 'Talvero.cpp' | compiled_in build |
        xargs -P 2 -n 4 clang-tidy -p build --quiet 2>&1 | { grep -v 'warnings generated\.$' || true; }
    git ls-files 'fuzz/*.cpp' | xargs clang-tidy -p build-fuzz --quiet 2>&1 | { grep -v 'warnings generated\.$' || true; }
    echo "lint: the named paths there, clang-format and clang-tidy clean"
}

# project_version BUILD_DIR: the version the build's CMakeLists.txt gives.
project_version() {
    sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$1/CMakeCache.txt"
}

# The driver every cross build compares its answers with (its same_answers
# test): the host build's, built in build/ and shared by the cross stages.
reference_driver() {
    [ -f build/CMakeCache.txt ] || cmake --preset dev >&2
    cmake --build build -j 2 --target axiscalc >&2
    echo "$PWD/build/bin/talvero-axiscalc"
}

# The whole program for Windows: Qt for Windows (built once per machine and
# cached, see workshop/qt-windows.sh), the window, the driver, their
# tests under wine, the portable zip and the installer; the driver's answers
# compared byte for byte with the Linux build's.
windows() {
    install_groups run unit windows
    TALVERO_REFERENCE_DRIVER=$(reference_driver) build_windows "$@"
    ctest --test-dir build-win --output-on-failure -j 2
    cat build-win/SHA256SUMS
}

# build_windows [cmake options...]: Qt for Windows, then build-win/ (its
# zip, installer and SHA256SUMS are part of the build).
build_windows() {
    await qt-windows
    workshop/qt-windows.sh
    TALVERO_QT_WINDOWS=$(workshop/qt-windows.sh --prefix) build windows build-win "$@"
}

# The whole program for 64-bit ARM Linux (Raspberry Pi OS): cross-built
# against a cached Debian 12 arm64 sysroot, every test run under qemu, the
# driver's answers compared with the host build's, and the package.
arm64() {
    install_groups run unit arm64
    TALVERO_REFERENCE_DRIVER=$(reference_driver) build_arm64
    ctest --test-dir build-arm64 --output-on-failure -j 2
    package build-arm64
    dpkg-deb -I "build-arm64/talvero_$(project_version build-arm64)_arm64.deb"
}

# build_arm64 [cmake options...]: the Debian sysroot, then build-arm64/.
build_arm64() {
    await arm64-sysroot
    TALVERO_SYSROOT=$(workshop/debian-sysroot.sh arm64) build arm64 build-arm64 "$@"
}

# What a release ships, without the tests: the Debian packages for amd64
# (build/) and arm64 (build-arm64/), the Windows zip and installer
# (build-win/), each with SHA256SUMS.
packages_stage() {
    install_groups run unit arm64 windows
    build window build
    package build
    build_arm64 -DBUILD_TESTING=OFF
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
    install_groups run unit arm64 windows reproduce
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
# (workshop/debian13-root.sh), the Debian 12 amd64 package installed there
# with apt and started, the arm64 package's dependencies resolved against
# trixie arm64 and its driver and window run on trixie's arm64 libraries
# under qemu. Takes the packages from build/ and, when there, build-arm64/.
debian13() {
    install_groups run unit debian13
    await debian13-roots
    [ -f build/CMakeCache.txt ] || cmake --preset dev
    cmake --build build -j 2
    workshop/debian13-stage.sh
}

# The source built as distributions build it (workshop/plain-cmake.sh): GCC
# and clang, each with the build types Release, RelWithDebInfo, Debug and
# None, Debian's flags from dpkg-buildflags, no SOURCE_DATE_EPOCH, each
# built, tested and installed; on this machine (Debian 12), in the Debian 13
# root with every test's tools, and in the Debian 13 root with only the
# build dependencies. Not part of ./build.sh test, which builds one of them
# (GCC, None, only the build dependencies) in its debian13 stage: 24 builds
# take an hour on two cores.
plain() {
    install_groups run unit speech clang debian13
    workshop/plain-cmake.sh all
    workshop/debian13-stage.sh plain amd64 all
    workshop/debian13-stage.sh plain builddeps all
}

# Every check in turn. Every group's packages are installed first (a second
# install follows for clang's runtime, whose name depends on the clang
# installed); then the background work starts and the stages run, each
# timed, with a summary at the end.
test_all() {
    test_start=$SECONDS
    install_groups run unit speech clang lint windows arm64 debian13
    install_clang_runtime
    echo "=== packages: $((SECONDS - test_start)) s"
    prefetch
    timed unit sanitize fuzz lint windows arm64 debian13
}
