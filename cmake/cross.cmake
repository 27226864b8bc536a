# Any cross build, before the targets. The toolchain file describes the
# compiler, the sysroot and the Qt host tools; everything else a platform
# adds comes from three places named after it:
#   cmake/<platform>.cmake   what its build and package need (read here)
#   tests/<platform>/        what only it can test (tests/CMakeLists.txt)
# <platform> is the Debian architecture for Linux (arm64), the lower-case
# system name otherwise (windows). What every cross build shares, the
# answers compared with a host build's driver and the tests run through
# CMAKE_CROSSCOMPILING_EMULATOR, lives in tests/cross/; so does, for every
# Linux one, the Debian package built against its sysroot.

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  execute_process(COMMAND dpkg-architecture -t ${CMAKE_LIBRARY_ARCHITECTURE} -qDEB_HOST_ARCH
                  OUTPUT_VARIABLE TALVERO_PLATFORM OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                  COMMAND_ERROR_IS_FATAL ANY)
  # The Debian package for that architecture, its dependencies read from
  # the sysroot (workshop/debian-sysroot.sh, see debian-cross-cpack.cmake).
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${TALVERO_PLATFORM})
  set(CPACK_TALVERO_SYSROOT ${CMAKE_SYSROOT})
  set(CPACK_TALVERO_MULTIARCH ${CMAKE_LIBRARY_ARCHITECTURE})
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/debian-cross-cpack.cmake)
else()
  string(TOLOWER "${CMAKE_SYSTEM_NAME}" TALVERO_PLATFORM)
endif()
message(STATUS "Cross build for ${TALVERO_PLATFORM}")

include(${CMAKE_CURRENT_LIST_DIR}/${TALVERO_PLATFORM}.cmake OPTIONAL)
