# Sourced by build.sh: what every stage uses. Run from the repository root.

. workshop/packages.sh

# Every time a build writes into what it makes (rcc's resource dates, the
# packages' and archives' times) is the last commit's, so that the same
# sources give the same bytes (see cmake/artifacts.cmake).
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) || SOURCE_DATE_EPOCH=
fi
if [ -n "$SOURCE_DATE_EPOCH" ]; then export SOURCE_DATE_EPOCH; else unset SOURCE_DATE_EPOCH; fi

# install_packages PACKAGE...: installs those of the packages that are
# missing, showing apt's progress.
install_packages() {
    local missing=() p sudo=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "build.sh: these Debian packages are missing: ${missing[*]}" >&2
            echo "Installing them needs root, and there is no sudo here. As root, run" >&2
            echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
            echo "(or install sudo), then run this command again." >&2
            exit 1
        fi
        sudo=(sudo)
    fi
    echo "Installing ${#missing[@]} packages: ${missing[*]}"
    "${sudo[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q -o Dpkg::Use-Pty=0 \
        --no-install-recommends "${missing[@]}"
}

# install_groups GROUP...: the packages of those groups of packages.txt.
install_groups() {
    local list
    mapfile -t list < <(packages "$@")
    install_packages "${list[@]}"
}

# install_clang_runtime: the sanitizer and libFuzzer runtime of the installed
# clang's version (libclang-rt-14-dev on Debian 12).
install_clang_runtime() {
    install_packages "libclang-rt-$(clang -dumpversion | cut -d. -f1)-dev"
}

# build PRESET DIR [cmake options...]: configures DIR with the preset of
# CMakePresets.json (and the options), then builds it.
build() {
    local preset=$1 dir=$2
    shift 2
    cmake --preset "$preset" -B "$dir" "$@"
    cmake --build "$dir" -j 2
}

# await NAME: waits for the background job NAME started by prefetch, if
# any, showing what its log says every 30 s. When it failed, the stage's own
# call makes the thing again in the foreground, where its error shows.
await() {
    local pid_var=prefetch_${1//-/_}
    local pid=${!pid_var:-} log=build-logs/$1.log last= line waited=0
    [ -n "$pid" ] || return 0
    echo "Waiting for $1 ($log)"
    while kill -0 "$pid" 2>/dev/null; do
        sleep 5
        waited=$((waited + 5))
        if [ $((waited % 30)) -eq 0 ]; then
            line=$(tail -n 1 "$log" 2>/dev/null | tr '\r' '\n' | tail -n 1 | cut -c1-150)
            [ "$line" = "$last" ] || echo "  $1, ${waited} s: $line"
            last=$line
        fi
    done
    wait "$pid" || echo "$1 failed in the background ($log); trying again" >&2
    unset "$pid_var"
}

# What the later stages take from outside the clone (Qt for Windows, the
# arm64 sysroot, the three Debian 13 roots) is made into the cache in the
# background while the first stages run: it waits on the network, or takes
# at nice 19 the CPU time the tests leave idle. A stage that needs it waits
# for it (await).
prefetch() {
    mkdir -p build-logs
    nice -n 19 workshop/qt-windows.sh >build-logs/qt-windows.log 2>&1 &
    prefetch_qt_windows=$!
    nice -n 19 workshop/debian-sysroot.sh arm64 >build-logs/arm64-sysroot.log 2>&1 &
    prefetch_arm64_sysroot=$!
    { nice -n 19 workshop/debian13-root.sh amd64 && nice -n 19 workshop/debian13-root.sh builddeps &&
        nice -n 19 workshop/debian13-root.sh arm64; } >build-logs/debian13-roots.log 2>&1 &
    prefetch_debian13_roots=$!
}

# timed STAGE...: runs each stage in turn, timing it; on the way out, failed
# or not, a summary names every stage with its result: passed, FAILED or
# not run.
timed() {
    local stage start
    stage_plan=("$@")
    stage_results=()
    trap 'stage_summary; kill $(jobs -p) 2>/dev/null || true' EXIT
    for stage in "$@"; do
        start=$SECONDS
        stage_running=$stage stage_started=$start
        echo "=== stage $stage"
        "$stage"
        stage_results+=("$stage passed $((SECONDS - start))")
        echo "=== stage $stage: $((SECONDS - start)) s"
    done
    stage_running=
}

stage_summary() {
    local stage result done
    echo "=== summary"
    for stage in "${stage_plan[@]}"; do
        done=
        for result in "${stage_results[@]}"; do
            [ "${result%% *}" = "$stage" ] && done=$result
        done
        if [ -n "$done" ]; then
            printf '=== %-10s passed  %5d s\n' "$stage" "${done##* }"
        elif [ "$stage" = "${stage_running:-}" ]; then
            printf '=== %-10s FAILED  %5d s\n' "$stage" $((SECONDS - stage_started))
        else
            printf '=== %-10s not run\n' "$stage"
        fi
    done
    echo "=== all $((SECONDS - test_start)) s"
}
