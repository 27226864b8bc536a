# What every artifact we ship gets, the Debian packages and the Windows zip
# and installer alike: one date, the last commit's, wherever and whenever it
# is made, and its checksum in SHA256SUMS beside it. Included by
# windows-package.cmake; CPack reads it before it packs (CPACK_PRE_BUILD_SCRIPTS:
# SOURCE_DATE_EPOCH for the archives' times) and after (CPACK_POST_BUILD_SCRIPTS:
# SHA256SUMS).

# talvero_source_date_epoch(VAR SOURCE_DIR): SOURCE_DATE_EPOCH if the
# environment has it, else the time of SOURCE_DIR's last commit, else (a
# source tree without git, such as a release archive) the date of the
# changelog's latest entry, as Debian's own packaging takes it.
function(talvero_source_date_epoch var source_dir)
  if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    set(${var} "$ENV{SOURCE_DATE_EPOCH}" PARENT_SCOPE)
    return()
  endif()
  execute_process(COMMAND git -C ${source_dir} log -1 --format=%ct OUTPUT_VARIABLE epoch
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
  if(failed OR NOT epoch)
    talvero_changelog_epoch(epoch ${source_dir}/packaging/changelog.in)
  endif()
  set(${var} "${epoch}" PARENT_SCOPE)
endfunction()

# talvero_changelog_epoch(VAR CHANGELOG): the time of the first trailer line
# (" -- NAME  Tue, 15 Dec 2026 12:00:00 +0000") in seconds since 1970.
function(talvero_changelog_epoch var changelog)
  file(STRINGS ${changelog} trailers REGEX "^ -- .*  [A-Z][a-z][a-z], ")
  set(trailer "")
  if(trailers)
    list(GET trailers 0 trailer)
  endif()
  set(date ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ([0-9]+):([0-9]+):([0-9]+) ([+-])([0-9][0-9])([0-9][0-9])$")
  if(NOT trailer MATCHES "${date}")
    message(FATAL_ERROR "${changelog}: no date in \"${trailer}\"")
  endif()
  set(day ${CMAKE_MATCH_1})
  set(year ${CMAKE_MATCH_3})
  set(seconds "${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6}")
  set(offset "${CMAKE_MATCH_7}(${CMAKE_MATCH_8} * 3600 + ${CMAKE_MATCH_9} * 60)")
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(FIND months ${CMAKE_MATCH_2} month)
  if(month LESS 0)
    message(FATAL_ERROR "${changelog}: no month \"${CMAKE_MATCH_2}\" in \"${trailer}\"")
  endif()
  # Days since 1970-01-01 of a date of the proleptic Gregorian calendar,
  # counted from 1 March so that the leap day ends a year.
  if(month LESS 2)
    math(EXPR year "${year} - 1")
    math(EXPR month "${month} + 10")
  else()
    math(EXPR month "${month} - 2")
  endif()
  math(EXPR days "${year} * 365 + ${year} / 4 - ${year} / 100 + ${year} / 400
                 + (153 * ${month} + 2) / 5 + ${day} - 719469")
  math(EXPR epoch "${days} * 86400 + ${seconds} - ${offset}")
  set(${var} ${epoch} PARENT_SCOPE)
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
