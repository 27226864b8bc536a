#!/usr/bin/env bash
# The source built the way a distribution builds it: plain CMake with no
# preset, the compiler and build type given, Debian's own flags from
# dpkg-buildflags in the environment (CPPFLAGS added to CFLAGS and CXXFLAGS,
# as debhelper does for CMake), no SOURCE_DATE_EPOCH, warnings left as
# warnings. Each build is configured, built, tested with ctest and installed
# into a staging folder, where both programs must be and the installed
# driver must answer the README's example.
#
#   workshop/plain-cmake.sh COMPILER:TYPE...    COMPILER gcc or clang,
#                                               TYPE Release, RelWithDebInfo,
#                                               Debug or None
#   workshop/plain-cmake.sh all                 every one of the eight
#
# Runs on the system it is started on (the host, or inside a Debian 13 root)
# and installs nothing: a test whose tools are missing is skipped, saying why.
# The builds go to a scratch folder that is removed at the end; a line per
# build says how it went, and the log's end is shown where one failed.
set -euo pipefail
cd "$(dirname "$0")/.."

README_LINE='{"steps": "200", "micro": 3, "microText": "8x", "pitch": "1.25", "drive": "belt", "belt": 0, "beltText": "HTD-3M", "teeth": "16"}'
README_ANSWER='{"memo1":["33.333 step/mm"],"memo2":["Steps/Umdrehung: 1600.000","mm/Umdrehung: 48.000"]}'

cells=("$@")
if [ "${cells[*]}" = all ]; then
    cells=()
    for compiler in gcc clang; do
        for type in Release RelWithDebInfo Debug None; do cells+=("$compiler:$type"); done
    done
fi
[ ${#cells[@]} -gt 0 ] || { sed -n '2,/^set -e/s/^# \{0,1\}//p' "$0" | sed '$d' >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/var/tmp}/talvero-plain.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

# one_build COMPILER TYPE DIR: the whole round, its output into DIR/log.
one_build() {
    local compiler=$1 type=$2 dir=$3 cc cxx bin got
    case "$compiler" in
        gcc) cc=gcc cxx=g++ ;;
        clang) cc=clang cxx=clang++ ;;
        *) echo "unknown compiler $compiler" >&2; return 2 ;;
    esac
    # Called as an if's condition, where errexit does not hold: every step
    # says itself that it failed.
    (
        unset SOURCE_DATE_EPOCH CFLAGS CXXFLAGS CPPFLAGS LDFLAGS
        eval "$(dpkg-buildflags --export=sh)" || exit 1
        export CFLAGS="$CFLAGS $CPPFLAGS" CXXFLAGS="$CXXFLAGS $CPPFLAGS" CC=$cc CXX=$cxx
        cmake -S . -B "$dir/b" -G Ninja -DCMAKE_BUILD_TYPE="$type" || exit 1
        nice -n 10 cmake --build "$dir/b" -j 2 || exit 1
        nice -n 10 ctest --test-dir "$dir/b" --output-on-failure -j 2 || exit 1
        DESTDIR=$dir/stage cmake --install "$dir/b" || exit 1
        bin=$dir/stage/usr/local/bin
        [ -x "$bin/Talvero" ] || { echo "not installed: $bin/Talvero"; exit 1; }
        got=$(printf '%s\n' "$README_LINE" | "$bin/talvero-axiscalc") || exit 1
        [ "$got" = "$README_ANSWER" ] || { echo "installed driver answered: $got"; exit 1; }
    ) >"$dir/log" 2>&1
}

failed=0
for cell in "${cells[@]}"; do
    compiler=${cell%%:*} type=${cell#*:} dir=$work/${cell/:/-} start=$SECONDS
    mkdir -p "$dir"
    if one_build "$compiler" "$type" "$dir"; then
        state=ok
    else
        state=FAIL failed=$((failed + 1))
        tail -n 40 "$dir/log" >&2
    fi
    # ctest's own count, and the tests it skipped (configure said why).
    tests=$(grep -E '^[0-9]+% tests passed' "$dir/log" | tail -n 1)
    skipped=$(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (Skipped)$/\1/p' "$dir/log" | tr '\n' ' ')
    printf 'plain-cmake: %-4s %-6s %-15s %4d s  %s\n' "$state" "$compiler" "$type" $((SECONDS - start)) \
        "${tests:-no tests run}"
    [ -z "$skipped" ] || echo "plain-cmake:      skipped: $skipped"
    grep -E 'will be skipped|left out|not found \(package' "$dir/log" | sed 's/^-- /plain-cmake:      configure: /' | sort -u || true
    rm -rf "$dir/b"
done
[ "$failed" -eq 0 ]
