# What is written for people about the program's tables follows the tables
# themselves (calc/tables.h): the belt profiles, by name and pitch, for the
# bash completion and the driver's manual page. So a profile added there
# is a row in one place.
#
# Sets TALVERO_BELT_NAMES ("HTD-3M GT2 ..."), TALVERO_BELT_PROFILES_MAN
# (roff: "HTD\-3M (3 mm), GT2 (2 mm), ...") and TALVERO_BASH_COMPLETION,
# the completion file made from packaging/bash-completion/talvero-axiscalc.in.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/calc/tables.h)
file(READ ${PROJECT_SOURCE_DIR}/calc/tables.h talvero_tables)
string(REGEX MATCH "kBeltProfiles = std::to_array<BeltProfile>\\(\\{[^;]*\\}\\);" talvero_belt_table "${talvero_tables}")
string(REGEX MATCHALL "\\{\"[^\"]+\", [0-9]+\\}" talvero_belt_rows "${talvero_belt_table}")
if(NOT talvero_belt_rows)
  message(FATAL_ERROR "calc/tables.h: no rows found in kBeltProfiles")
endif()
set(TALVERO_BELT_NAMES)
set(TALVERO_BELT_PROFILES_MAN)
foreach(row ${talvero_belt_rows})
  string(REGEX REPLACE "^\\{\"([^\"]+)\", ([0-9]+)\\}$" "\\1" name "${row}")
  string(REGEX REPLACE "^\\{\"([^\"]+)\", ([0-9]+)\\}$" "\\2" micrometres "${row}")
  # The pitch in millimetres, as few decimals as it needs: 2032 µm is 2.032.
  math(EXPR whole "${micrometres} / 1000")
  math(EXPR rest "${micrometres} % 1000 + 1000")
  string(SUBSTRING "${rest}" 1 3 decimals)
  string(REGEX REPLACE "0+$" "" decimals "${decimals}")
  set(mm "${whole}")
  if(decimals)
    string(APPEND mm ".${decimals}")
  endif()
  string(REPLACE "-" "\\-" roff_name "${name}")
  list(APPEND TALVERO_BELT_NAMES "${name}")
  list(APPEND TALVERO_BELT_PROFILES_MAN "${roff_name} (${mm} mm)")
endforeach()
list(JOIN TALVERO_BELT_NAMES " " TALVERO_BELT_NAMES)
list(JOIN TALVERO_BELT_PROFILES_MAN ", " TALVERO_BELT_PROFILES_MAN)
set(TALVERO_BASH_COMPLETION ${PROJECT_BINARY_DIR}/packaging/bash-completion/talvero-axiscalc)
configure_file(${PROJECT_SOURCE_DIR}/packaging/bash-completion/talvero-axiscalc.in ${TALVERO_BASH_COMPLETION} @ONLY)
