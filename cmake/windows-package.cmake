# cmake -DARGS=FILE -DOUT=DIR -P windows-package.cmake: fills the portable
# folder, zips it and builds the installer into DIR, and writes SHA256SUMS
# beside them. FILE (windows-program.cmake writes it) sets what goes in.
# The same inputs give the same bytes, wherever and whenever this runs:
# every time in them is the last commit's.
include(${ARGS})
include(${CMAKE_CURRENT_LIST_DIR}/artifacts.cmake)
set(STAGE ${OUT}/${PACKAGE})
talvero_source_date_epoch(epoch ${SOURCE_DIR})
if(NOT epoch)
  message(FATAL_ERROR "No date for the artifacts: no SOURCE_DATE_EPOCH and no commit in ${SOURCE_DIR}")
endif()

file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
foreach(file IN LISTS PROGRAMS RUNTIME_DLLS MANUALS)
  file(COPY ${file} DESTINATION ${STAGE})
endforeach()
foreach(file IN LISTS QT_FILES)
  # plugins/<kind>/x.dll goes to <kind>/x.dll beside the programs, where Qt looks.
  string(REGEX REPLACE "^(bin/|plugins/)" "" relative ${file})
  get_filename_component(dir ${relative} DIRECTORY)
  file(COPY ${QT_PREFIX}/${file} DESTINATION ${STAGE}/${dir})
endforeach()
# Qt finds its translations in translations/ beside a program that has Qt's
# DLLs beside it.
file(COPY ${TRANSLATIONS} DESTINATION ${STAGE}/translations)
# The Tahoma-metric font the window draws with on every Windows (see formfont.h).
file(COPY ${FONTS} DESTINATION ${STAGE}/fonts)
file(GLOB_RECURSE binaries ${STAGE}/*.exe ${STAGE}/*.dll)
# strip dates the PE header it writes: SOURCE_DATE_EPOCH, not the clock.
execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${epoch} ${STRIP} --strip-unneeded ${binaries}
                COMMAND_ERROR_IS_FATAL ANY)
# makensis stores each file's time, zip too.
file(GLOB_RECURSE staged LIST_DIRECTORIES true ${STAGE}/*)
execute_process(COMMAND touch -h -d @${epoch} ${STAGE} ${staged} COMMAND_ERROR_IS_FATAL ANY)

# The installer's file list, so that the uninstaller removes exactly these.
file(GLOB_RECURSE files RELATIVE ${STAGE} ${STAGE}/*)
list(SORT files)
set(install "")
set(uninstall "")
set(dirs "")
foreach(file IN LISTS files)
  get_filename_component(dir ${file} DIRECTORY)
  string(REPLACE "/" "\\" winfile "${file}")
  string(REPLACE "/" "\\" windir "${dir}")
  string(APPEND install "  SetOutPath \"$INSTDIR\\${windir}\"\n  File \"/oname=$INSTDIR\\${winfile}\" \"${STAGE}/${file}\"\n")
  string(APPEND uninstall "  Delete \"$INSTDIR\\${winfile}\"\n")
  if(dir)
    list(APPEND dirs ${windir})
  endif()
endforeach()
list(REMOVE_DUPLICATES dirs)
foreach(dir IN LISTS dirs)
  string(APPEND uninstall "  RMDir \"$INSTDIR\\${dir}\"\n")
endforeach()
file(WRITE ${OUT}/installer-files.nsh "!macro InstallFiles\n${install}!macroend\n!macro UninstallFiles\n${uninstall}!macroend\n")

# zip's own order is the file system's and its times are local: Debian's
# strip-nondeterminism sorts the members and dates them all alike.
file(REMOVE ${OUT}/${PACKAGE}.zip)
execute_process(COMMAND zip -q -r -X ${OUT}/${PACKAGE}.zip ${PACKAGE} WORKING_DIRECTORY ${OUT} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND strip-nondeterminism --type zip --timestamp ${epoch} ${OUT}/${PACKAGE}.zip
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND makensis -V2 -DVERSION=${VERSION} -DFILES=${OUT}/installer-files.nsh
                        -DOUTFILE=${OUT}/${PACKAGE}-setup.exe -DICON=${CMAKE_CURRENT_LIST_DIR}/../packaging/windows/talvero.ico
                        ${NSI} COMMAND_ERROR_IS_FATAL ANY)
talvero_sha256sums(${OUT} ${OUT}/${PACKAGE}.zip ${OUT}/${PACKAGE}-setup.exe)
