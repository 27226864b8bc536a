# Windows (mingw-w64 cross build), before the targets: the dependencies
# that have no Windows package here, and wine as the way every test program
# runs; windows-program.cmake follows the targets. Expects the Qt for
# Windows prefix in CMAKE_PREFIX_PATH (workshop/qt-windows.sh --prefix prints it).

list(APPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH})
set(TALVERO_WIN_DIR ${CMAKE_SOURCE_DIR}/packaging/windows)
set(TALVERO_PACKAGE talvero-${PROJECT_VERSION}-win64)
# The packaging step, the zip and the installer from the build tree {build}
# into {out} (windows-program.cmake; the reproducibility test runs it too).
set(TALVERO_PACKAGE_STEP ${CMAKE_COMMAND} -DARGS={build}/windows-package-args.cmake -DOUT={out}
                         -P ${CMAKE_SOURCE_DIR}/cmake/windows-package.cmake)
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL include ${CMAKE_SOURCE_DIR}/cmake/windows-program.cmake)
# The programs' resources (platform/CMakeLists.txt): no language can be
# enabled in a deferred call or below the top.
enable_language(RC)

set(TALVERO_WIN_DEPS ${CMAKE_BINARY_DIR}/windows-deps)

# nlohmann/json is headers only, but its package points into /usr/include,
# whose C headers must not reach the cross compiler: a prefix of its own.
if(NOT EXISTS ${TALVERO_WIN_DEPS}/include/nlohmann)
  file(MAKE_DIRECTORY ${TALVERO_WIN_DEPS}/include ${TALVERO_WIN_DEPS}/share/cmake)
  file(CREATE_LINK /usr/include/nlohmann ${TALVERO_WIN_DEPS}/include/nlohmann SYMBOLIC)
  file(COPY /usr/share/cmake/nlohmann_json DESTINATION ${TALVERO_WIN_DEPS}/share/cmake)
endif()
set(nlohmann_json_DIR ${TALVERO_WIN_DEPS}/share/cmake/nlohmann_json CACHE PATH "" FORCE)

list(APPEND CMAKE_PREFIX_PATH ${TALVERO_WIN_DEPS})
list(APPEND CMAKE_FIND_ROOT_PATH ${TALVERO_WIN_DEPS})

# GoogleTest from its sources (Debian's package googletest), built with the
# tests as part of this build. Without them the tests that need it are left
# out (tests/CMakeLists.txt says so).
set(TALVERO_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest's sources, built for the Windows tests")
if(BUILD_TESTING AND EXISTS ${TALVERO_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt)
  set(BUILD_GMOCK OFF CACHE BOOL "")
  set(INSTALL_GTEST OFF CACHE BOOL "")
  set(gtest_disable_pthreads OFF CACHE BOOL "")
  add_subdirectory(${TALVERO_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
elseif(BUILD_TESTING)
  message(STATUS "No GoogleTest sources in ${TALVERO_GOOGLETEST_SOURCE_DIR} (package googletest)")
endif()

# The DLLs a program of this build loads: Qt's and the compiler's run time.
set(TALVERO_WINE_DLL_DIRS)
if(TALVERO_BUILD_UI)
  find_package(Qt6 REQUIRED COMPONENTS Core)
  set(TALVERO_QT_PREFIX ${QT6_INSTALL_PREFIX})
  list(APPEND TALVERO_WINE_DLL_DIRS ${TALVERO_QT_PREFIX}/bin)
  # Qt's German texts are the same file on every platform: Debian's.
  set(TALVERO_QT_GERMAN /usr/share/qt6/translations/qtbase_de.qm
      CACHE FILEPATH "Qt's German texts, shipped with the Windows program (package qt6-translations-l10n)")
  if(NOT EXISTS ${TALVERO_QT_GERMAN})
    message(FATAL_ERROR "${TALVERO_QT_GERMAN} is missing (package qt6-translations-l10n)")
  endif()
  # The window on Windows takes the Tahoma-metric font beside the program,
  # from Debian's fonts-wine (TALVERO_TAHOMA_METRIC_FONT, set at the top).
  if(NOT EXISTS ${TALVERO_TAHOMA_METRIC_FONT})
    message(FATAL_ERROR "${TALVERO_TAHOMA_METRIC_FONT} is missing (package fonts-wine)")
  endif()
  file(COPY ${TALVERO_TAHOMA_METRIC_FONT} DESTINATION ${CMAKE_BINARY_DIR}/bin/fonts)
  # The programs of the build tree take Qt from its prefix, its German texts
  # from the build tree, as the portable folder has them beside the programs.
  file(COPY ${TALVERO_QT_GERMAN} DESTINATION ${CMAKE_BINARY_DIR}/translations)
  file(WRITE ${CMAKE_BINARY_DIR}/bin/qt.conf
       "[Paths]\nPrefix = Z:${TALVERO_QT_PREFIX}\nTranslations = Z:${CMAKE_BINARY_DIR}/translations\n")
endif()
set(TALVERO_RUNTIME_DLLS)
set(TALVERO_RUNTIME_DLL_NAMES libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
# The stack protector's __stack_chk_fail (see talvero_hardening()).
if(TALVERO_CXX_HAS_fstack_protector_strong)
  list(APPEND TALVERO_RUNTIME_DLL_NAMES libssp-0.dll)
endif()
foreach(dll IN LISTS TALVERO_RUNTIME_DLL_NAMES)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll} OUTPUT_VARIABLE path
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  file(REAL_PATH ${path} path)
  list(APPEND TALVERO_RUNTIME_DLLS ${path})
endforeach()
foreach(dll IN LISTS TALVERO_RUNTIME_DLLS)
  get_filename_component(dir ${dll} DIRECTORY)
  list(APPEND TALVERO_WINE_DLL_DIRS ${dir})
endforeach()
list(REMOVE_DUPLICATES TALVERO_WINE_DLL_DIRS)
string(REPLACE ";" ":" TALVERO_WINE_DLL_PATH "${TALVERO_WINE_DLL_DIRS}")

# Every test program runs under wine, headless, in a prefix of this build
# tree, started by a Python script. The tests' modules from Debian (pefile)
# are Debian's interpreter's: where another comes first in PATH, pass
# -DPython3_EXECUTABLE=/usr/bin/python3.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(TALVERO_WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(TALVERO_WINE_RUN ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/windows/wine_run.py --prefix
                     ${TALVERO_WINE_PREFIX} --dlls ${TALVERO_WINE_DLL_PATH} --)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TALVERO_WINE_RUN})
# wine runs the programs at native speed: the monkey test's own count
# (TALVERO_EMULATED_MONKEY_EVENTS, tests/CMakeLists.txt).
set(TALVERO_PLATFORM_MONKEY_EVENTS "")
# Created by the build, so that no test pays the first start (about 10 s).
add_custom_command(OUTPUT ${TALVERO_WINE_PREFIX}/system.reg
                   COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/windows/wine_run.py --prefix ${TALVERO_WINE_PREFIX}
                   COMMENT "Creating the wine prefix")
add_custom_target(wine_prefix ALL DEPENDS ${TALVERO_WINE_PREFIX}/system.reg)
