# Windows (mingw-w64 cross build), after the targets (windows.cmake defers
# it to the end of the top-level CMakeLists.txt): the portable zip and the
# installer (each program's Windows sources: platform/CMakeLists.txt).

if(TALVERO_BUILD_UI)
  # The manuals as HTML beside the programs, where Windows has no manual
  # pages: made from the same pages the Linux package installs
  # (packaging/man/, configured in packaging/), by mandoc. The driver's
  # help names the file (TALVERO_MANUAL_BESIDE_PROGRAM, axiscalc/).
  find_program(TALVERO_MANDOC mandoc)
  if(NOT TALVERO_MANDOC)
    message(FATAL_ERROR "mandoc not found (package mandoc): it makes the manuals the Windows package carries")
  endif()
  set(TALVERO_MANUALS)
  foreach(page Talvero talvero-axiscalc)
    set(html ${CMAKE_BINARY_DIR}/manual/${page}.html)
    add_custom_command(OUTPUT ${html}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/manual
                       COMMAND ${TALVERO_MANDOC} -W warning,stop -T html -O man=%N.html
                               ${CMAKE_BINARY_DIR}/packaging/${page}.1 > ${html}
                       DEPENDS ${CMAKE_BINARY_DIR}/packaging/${page}.1
                       COMMENT "Manual as HTML: ${page}")
    list(APPEND TALVERO_MANUALS ${html})
  endforeach()

  # The portable folder: the two programs, the DLLs and plugins they load,
  # the manuals.
  set(TALVERO_QT_FILES
      bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll plugins/platforms/qwindows.dll
      plugins/styles/qwindowsvistastyle.dll)
  # What goes into them, for windows-package.cmake (and the reproducibility
  # test, which runs it again on copies of this build tree).
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/windows-package-args.cmake CONTENT "\
set(QT_PREFIX [[${TALVERO_QT_PREFIX}]])
set(QT_FILES [[${TALVERO_QT_FILES}]])
set(RUNTIME_DLLS [[${TALVERO_RUNTIME_DLLS}]])
set(TRANSLATIONS [[${TALVERO_QT_GERMAN}]])
set(FONTS [[${TALVERO_TAHOMA_METRIC_FONT}]])
set(PROGRAMS [[$<TARGET_FILE:Talvero>;$<TARGET_FILE:axiscalc>]])
set(MANUALS [[${TALVERO_MANUALS}]])
set(STRIP [[${CMAKE_STRIP}]])
set(VERSION [[${PROJECT_VERSION}]])
set(NSI [[${TALVERO_WIN_DIR}/talvero.nsi]])
set(PACKAGE [[${TALVERO_PACKAGE}]])
set(SOURCE_DIR [[${CMAKE_SOURCE_DIR}]])
")
  string(REPLACE "{build}" ${CMAKE_BINARY_DIR} package_step "${TALVERO_PACKAGE_STEP}")
  string(REPLACE "{out}" ${CMAKE_BINARY_DIR} package_step "${package_step}")
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/${TALVERO_PACKAGE}.zip ${CMAKE_BINARY_DIR}/${TALVERO_PACKAGE}-setup.exe
           ${CMAKE_BINARY_DIR}/SHA256SUMS
    COMMAND ${package_step}
    DEPENDS Talvero axiscalc ${TALVERO_MANUALS} ${TALVERO_WIN_DIR}/talvero.nsi ${CMAKE_SOURCE_DIR}/cmake/windows-package.cmake
            ${CMAKE_SOURCE_DIR}/cmake/artifacts.cmake ${CMAKE_BINARY_DIR}/windows-package-args.cmake
    COMMENT "Portable zip and installer"
    VERBATIM)
  add_custom_target(windows_packages ALL DEPENDS ${CMAKE_BINARY_DIR}/${TALVERO_PACKAGE}.zip
                                                 ${CMAKE_BINARY_DIR}/${TALVERO_PACKAGE}-setup.exe)
endif()
