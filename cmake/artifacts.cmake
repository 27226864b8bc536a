# What every artifact we ship gets, the Debian packages and the Windows zip
# and installer alike: one date, the last commit's, wherever and whenever it
# is made, and its checksum in SHA256SUMS beside it. Included by
# windows-package.cmake; CPack reads it before it packs (CPACK_PRE_BUILD_SCRIPTS:
# SOURCE_DATE_EPOCH for the archives' times) and after (CPACK_POST_BUILD_SCRIPTS:
# SHA256SUMS).

# talvero_source_date_epoch(VAR SOURCE_DIR): SOURCE_DATE_EPOCH if the
# environment has it, else the time of SOURCE_DIR's last commit; empty when
# neither is known (a source tree without git).
function(talvero_source_date_epoch var source_dir)
  if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    set(${var} "$ENV{SOURCE_DATE_EPOCH}" PARENT_SCOPE)
    return()
  endif()
  execute_process(COMMAND git -C ${source_dir} log -1 --format=%ct OUTPUT_VARIABLE epoch
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
  if(failed)
    set(epoch "")
  endif()
  set(${var} "${epoch}" PARENT_SCOPE)
endfunction()

# talvero_sha256sums(DIR FILE...): DIR/SHA256SUMS in sha256sum's format, so
# that `sha256sum -c SHA256SUMS` beside the downloads checks them.
function(talvero_sha256sums dir)
  set(sums "")
  set(files ${ARGN})
  list(SORT files)
  foreach(file IN LISTS files)
    file(SHA256 ${file} hash)
    get_filename_component(name ${file} NAME)
    string(APPEND sums "${hash}  ${name}\n")
  endforeach()
  file(WRITE ${dir}/SHA256SUMS "${sums}")
endfunction()

if(CPACK_PACKAGE_FILES)
  talvero_sha256sums(${CPACK_PACKAGE_DIRECTORY} ${CPACK_PACKAGE_FILES})
elseif(CPACK_TEMPORARY_INSTALL_DIRECTORY)
  talvero_source_date_epoch(epoch ${CPACK_TALVERO_SOURCE_DIR})
  if(epoch)
    set(ENV{SOURCE_DATE_EPOCH} ${epoch})
  endif()
endif()
