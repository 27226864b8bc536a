# Windows (mingw-w64 cross build), after the targets (windows.cmake defers
# it to the end of the top-level CMakeLists.txt): what makes the executables
# Windows programs, the portable zip and the installer.

# The driver: bytes in, bytes out, as on Linux.
target_sources(axiscalc PRIVATE ${CMAKE_SOURCE_DIR}/platform/win/binary_stdio.cpp)

if(TALVERO_BUILD_UI)
  enable_language(RC)
  configure_file(${TALVERO_WIN_DIR}/talvero.rc.in ${CMAKE_CURRENT_BINARY_DIR}/talvero.rc @ONLY)
  configure_file(${TALVERO_WIN_DIR}/talvero.manifest.in ${CMAKE_CURRENT_BINARY_DIR}/talvero.manifest @ONLY)
  # A GUI program (no console window) with its icon, manifest and version record.
  set_target_properties(Talvero PROPERTIES WIN32_EXECUTABLE ON)
  target_sources(Talvero PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/talvero.rc
                                 ${CMAKE_SOURCE_DIR}/platform/win/startup_show.cpp
                                 ${CMAKE_SOURCE_DIR}/platform/win/font_engine.cpp)
  # The window tests start as the program does, font engine included.
  if(TARGET window_test)
    target_sources(window_test PRIVATE ${CMAKE_SOURCE_DIR}/platform/win/font_engine.cpp)
  endif()

  # The portable folder: the two programs, the DLLs and plugins they load.
  set(TALVERO_STAGE ${CMAKE_BINARY_DIR}/${TALVERO_PACKAGE})
  set(TALVERO_QT_FILES
      bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll plugins/platforms/qwindows.dll
      plugins/styles/qwindowsvistastyle.dll)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/${TALVERO_PACKAGE}.zip ${CMAKE_BINARY_DIR}/${TALVERO_PACKAGE}-setup.exe
    COMMAND ${CMAKE_COMMAND} -DSTAGE=${TALVERO_STAGE} -DQT_PREFIX=${TALVERO_QT_PREFIX}
            "-DQT_FILES=${TALVERO_QT_FILES}" "-DRUNTIME_DLLS=${TALVERO_RUNTIME_DLLS}"
            -DTRANSLATIONS=${TALVERO_QT_GERMAN} -DFONTS=${TALVERO_TAHOMA_METRIC_FONT}
            "-DPROGRAMS=$<TARGET_FILE:Talvero>;$<TARGET_FILE:axiscalc>" -DSTRIP=${CMAKE_STRIP}
            -DVERSION=${PROJECT_VERSION} -DNSI=${TALVERO_WIN_DIR}/talvero.nsi -DOUT=${CMAKE_BINARY_DIR}
            -DPACKAGE=${TALVERO_PACKAGE} -P ${CMAKE_SOURCE_DIR}/cmake/windows-package.cmake
    DEPENDS Talvero axiscalc ${TALVERO_WIN_DIR}/talvero.nsi ${CMAKE_SOURCE_DIR}/cmake/windows-package.cmake
    COMMENT "Portable zip and installer"
    VERBATIM)
  add_custom_target(windows_packages ALL DEPENDS ${CMAKE_BINARY_DIR}/${TALVERO_PACKAGE}.zip
                                                 ${CMAKE_BINARY_DIR}/${TALVERO_PACKAGE}-setup.exe)
endif()
