#!/usr/bin/env bash
# Builds qtbase for 64-bit Windows (mingw-w64) from Debian's own source package
# and installs it under /var/cache/talvero/qt-<version>-<key>/. The key is a
# hash of what the build's output depends on: the source version, the cross
# compiler's and mingw-w64's package versions, the configure flags and the
# change made to the sources. So a machine builds it once, a changed flag
# set or compiler builds afresh, and an edit elsewhere in this script or the
# toolchain file does not. The stamp file is written last; an entry without
# it is incomplete and is built again. One build at a time: a second caller
# waits for the first and then finds it cached.
#
#   workshop/qt-windows.sh           build unless cached; prints the prefix last
#   workshop/qt-windows.sh --prefix  only print the prefix
#
# Needs: g++-mingw-w64-x86-64-posix, qt6-base-dev (its host tools: moc, rcc,
# uic), dpkg-dev (apt-get source), perl, cmake, ninja-build. Runs as root or
# with a writable TALVERO_CACHE.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
toolchain=$here/../cmake/mingw-w64-x86_64.cmake
cache=${TALVERO_CACHE:-/var/cache/talvero}
jobs=${TALVERO_JOBS:-2}

qt_version=6.4.2
# The host tools must be the very same Qt release.
deb_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
case "$deb_version" in
    "$qt_version"+*) ;;
    *) echo "qt-windows: qt6-base-dev is $deb_version, need $qt_version" >&2; exit 1 ;;
esac

# Only what the window, the driver and the tests use; configure switches off
# whatever depends on a feature switched off here. Debian's source drops
# wintab.h (tablet events) and qwindows.dll does not link with DirectWrite 3.
qt_flags=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DFEATURE_pkg_config=OFF
    # Modules: Core, Gui, Widgets and Test remain.
    -DFEATURE_sql=OFF
    -DFEATURE_network=OFF
    -DFEATURE_dbus=OFF
    -DINPUT_opengl=no
    -DFEATURE_opengl=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_vulkan=OFF
    -DFEATURE_icu=OFF
    # Platform plugins: windows (the program) and offscreen (the tests).
    -DFEATURE_direct2d=OFF
    -DFEATURE_direct2d1_1=OFF
    -DFEATURE_directwrite3=OFF
    # Images: PNG (the icons) and XPM (the styles' own pixmaps).
    -DFEATURE_jpeg=OFF
    -DFEATURE_gif=OFF
    -DFEATURE_ico=OFF
    -DFEATURE_imageformat_bmp=OFF
    -DFEATURE_imageformat_ppm=OFF
    -DFEATURE_imageformat_xbm=OFF
    -DFEATURE_movie=OFF
    # Gui services the window never asks for.
    -DFEATURE_tabletevent=OFF
    -DFEATURE_pdf=OFF
    -DFEATURE_textodfwriter=OFF
    -DFEATURE_textmarkdownreader=OFF
    -DFEATURE_textmarkdownwriter=OFF
    -DFEATURE_systemtrayicon=OFF
    -DFEATURE_sessionmanager=OFF
    -DFEATURE_undocommand=OFF
    -DFEATURE_filesystemmodel=OFF
    # Widgets the window never shows: it is labels, fields, selectors,
    # radio buttons, buttons, frames, result boxes, context menus, tooltips
    # and its own error dialog.
    -DFEATURE_graphicsview=OFF
    -DFEATURE_mdiarea=OFF
    -DFEATURE_dockwidget=OFF
    -DFEATURE_toolbox=OFF
    -DFEATURE_splitter=OFF
    -DFEATURE_splashscreen=OFF
    -DFEATURE_statusbar=OFF
    -DFEATURE_sizegrip=OFF
    -DFEATURE_progressbar=OFF
    -DFEATURE_calendarwidget=OFF
    -DFEATURE_dial=OFF
    -DFEATURE_lcdnumber=OFF
    -DFEATURE_commandlinkbutton=OFF
    -DFEATURE_keysequenceedit=OFF
    -DFEATURE_fontcombobox=OFF
    -DFEATURE_textbrowser=OFF
    -DFEATURE_syntaxhighlighter=OFF
    -DFEATURE_scroller=OFF
    -DFEATURE_columnview=OFF
    -DFEATURE_listwidget=OFF
    -DFEATURE_datawidgetmapper=OFF
    -DFEATURE_colordialog=OFF
    -DFEATURE_fontdialog=OFF
    -DFEATURE_errormessage=OFF
    -DFEATURE_wizard=OFF
    # What the window is made of: configure stops if any of it goes missing.
    # Qt's own code includes these whatever the features say: the main
    # window's menu and tool bars (Widgets' compatibility code), the message
    # box (its accessibility code), the input dialog with its spin box, the
    # tab bar and the tree and table views (the windowsvista style).
    -DFEATURE_mainwindow=ON
    -DFEATURE_toolbar=ON
    -DFEATURE_menubar=ON
    -DFEATURE_messagebox=ON
    -DFEATURE_inputdialog=ON
    -DFEATURE_spinbox=ON
    -DFEATURE_stackedwidget=ON
    -DFEATURE_tabbar=ON
    -DFEATURE_tabwidget=ON
    -DFEATURE_treeview=ON
    -DFEATURE_tableview=ON
    -DFEATURE_label=ON
    -DFEATURE_lineedit=ON
    -DFEATURE_combobox=ON
    -DFEATURE_completer=ON
    -DFEATURE_listview=ON
    -DFEATURE_radiobutton=ON
    -DFEATURE_pushbutton=ON
    -DFEATURE_groupbox=ON
    -DFEATURE_textedit=ON
    -DFEATURE_dialog=ON
    -DFEATURE_dialogbuttonbox=ON
    -DFEATURE_contextmenu=ON
    -DFEATURE_tooltip=ON
    -DFEATURE_accessibility=ON
    -DFEATURE_style_windowsvista=ON
    -DFEATURE_style_fusion=ON
    -DFEATURE_freetype=ON
    -DFEATURE_png=ON
    -DFEATURE_imageformat_xpm=ON
    -DFEATURE_testlib=ON
)

# The minimal platform plugin has no configure switch: its folder is left out.
minimal_plugin_line='    add_subdirectory(minimal)'
compilers=$(dpkg-query -W -f='${Package} ${Version}\n' g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev)
key=$(printf '%s\n' "$deb_version" "$compilers" "${qt_flags[@]}" "without: $minimal_plugin_line" |
      sha256sum | cut -c1-12)
prefix=$cache/qt-$qt_version-$key
stamp=$prefix/.talvero-complete

if [ "${1:-}" = --prefix ]; then
    echo "$prefix"
    exit 0
fi
cached() {
    [ -f "$stamp" ] || return 1
    echo "qt-windows: cached in $prefix"
    echo "$prefix"
}
cached && exit 0
mkdir -p "$cache"
exec 9>"$prefix.lock"
flock 9
cached && exit 0

# The sources and the build tree go to a scratch folder, removed at the end;
# a caller's TALVERO_QT_WORK is the caller's to keep.
if [ -n "${TALVERO_QT_WORK:-}" ]; then
    work=$TALVERO_QT_WORK
    mkdir -p "$work"
else
    work=$(mktemp -d /var/tmp/talvero-qt.XXXXXX)
    trap 'rm -rf "$work"' EXIT
fi
start=$(date +%s)

# The source package through a private apt configuration with a deb-src line:
# the machine's own apt setup stays untouched.
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/parts" "$work/src"
cat >"$work/apt/sources.list" <<SOURCES
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main
SOURCES
cat >"$work/apt/apt.conf" <<CONF
Dir::Etc::SourceList "$work/apt/sources.list";
Dir::Etc::SourceParts "$work/apt/parts";
Dir::State::Lists "$work/apt/lists";
Dir::Cache "$work/apt/cache";
APT::Sandbox::User "root";
CONF
export APT_CONFIG=$work/apt/apt.conf
apt-get update -q
(cd "$work/src" && apt-get source -q "qt6-base=$deb_version")
srcdir=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)
unset APT_CONFIG
platforms=$srcdir/src/plugins/platforms/CMakeLists.txt
grep -qxF "$minimal_plugin_line" "$platforms"
grep -vxF "$minimal_plugin_line" "$platforms" >"$platforms.new"
mv "$platforms.new" "$platforms"

rm -rf "$prefix"
cmake -S "$srcdir" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    "${qt_flags[@]}"
cmake --build "$work/build" -j "$jobs"
cmake --install "$work/build"
echo "qtbase $deb_version for Windows, built in $(($(date +%s) - start)) s" >"$stamp"
echo "qt-windows: built in $(($(date +%s) - start)) s into $prefix"
echo "$prefix"
