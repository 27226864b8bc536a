# 64-bit ARM Linux (Raspberry Pi OS, Debian 12 arm64), before the targets.

# No binfmt_misc on the build machines: every program built here that a
# test or a build step starts goes through the emulator, on the sysroot's
# libraries.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L ${CMAKE_SYSROOT})
# Through the emulator a monkey event takes 0.03 to 0.13 s: the test's own
# 20000 would take most of the stage (TALVERO_EMULATED_MONKEY_EVENTS,
# tests/CMakeLists.txt).
set(TALVERO_PLATFORM_MONKEY_EVENTS 500)
