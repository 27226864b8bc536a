# Cross-building for 64-bit ARM Linux (Raspberry Pi OS, Debian 12 arm64)
# with Debian's g++-aarch64-linux-gnu against a sysroot that
# workshop/debian-sysroot.sh arm64 unpacks (it prints its path). Qt's code generators
# (moc, uic, rcc) are the host's; programs built here run through
# qemu-aarch64-static.
#
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
#         -DTALVERO_SYSROOT="$(workshop/debian-sysroot.sh arm64)"

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

if(NOT TALVERO_SYSROOT)
  set(TALVERO_SYSROOT $ENV{TALVERO_SYSROOT})
endif()
if(NOT TALVERO_SYSROOT)
  message(FATAL_ERROR "No sysroot: pass -DTALVERO_SYSROOT=\"$(workshop/debian-sysroot.sh arm64)\"")
endif()
set(TALVERO_SYSROOT ${TALVERO_SYSROOT} CACHE PATH "Debian 12 arm64 sysroot (workshop/debian-sysroot.sh arm64)")
# try_compile projects read this file again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TALVERO_SYSROOT)

set(CMAKE_SYSROOT ${TALVERO_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config (Qt's find modules use it) reads the sysroot's .pc files only.
set(ENV{PKG_CONFIG_LIBDIR} ${TALVERO_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${TALVERO_SYSROOT}/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${TALVERO_SYSROOT})
# The host's Qt of the same version supplies the build tools.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake)
