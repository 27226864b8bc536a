# 64-bit ARM Linux (Raspberry Pi OS, Debian 12 arm64), before the targets.

# No binfmt_misc on the build machines: every program built here that a
# test or a build step starts goes through the emulator, on the sysroot's
# libraries.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L ${CMAKE_SYSROOT})

# The Debian package for arm64, its dependencies read from the sysroot
# (see arm64-cpack.cmake).
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
set(CPACK_TALVERO_SYSROOT ${CMAKE_SYSROOT})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/arm64-cpack.cmake)
