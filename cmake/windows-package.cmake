# cmake -P: fills the portable folder STAGE, zips it and builds the installer.
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
foreach(file IN LISTS PROGRAMS RUNTIME_DLLS)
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
# The Tahoma-metric font, for a Windows without Tahoma (see formfont.h).
file(COPY ${FONTS} DESTINATION ${STAGE}/fonts)
file(GLOB_RECURSE binaries ${STAGE}/*.exe ${STAGE}/*.dll)
execute_process(COMMAND ${STRIP} --strip-unneeded ${binaries} COMMAND_ERROR_IS_FATAL ANY)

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

file(REMOVE ${OUT}/${PACKAGE}.zip)
execute_process(COMMAND zip -q -r -X ${OUT}/${PACKAGE}.zip ${PACKAGE} WORKING_DIRECTORY ${OUT} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND makensis -V2 -DVERSION=${VERSION} -DFILES=${OUT}/installer-files.nsh
                        -DOUTFILE=${OUT}/${PACKAGE}-setup.exe -DICON=${CMAKE_CURRENT_LIST_DIR}/../desktop/windows/talvero.ico
                        ${NSI} COMMAND_ERROR_IS_FATAL ANY)
