# Tests that start programs of the host (an X server, Debian's packaging
# tools, Python modules) beyond what the build needs. Where the host lacks
# one, the test is still listed but skipped, saying what it needs and from
# which package; configure says the same. Found when configuring: install
# the package and configure again.
#
#   talvero_host_test(NAME [PYTHON] [TIMEOUT SECONDS]
#                     [PROGRAMS name[:package]...] [MODULES module[:package]...]
#                     [FILES path[:package]...] COMMAND command...)
#
# PYTHON: COMMAND is a Python script with its arguments, run by the tests'
# interpreter (Python3_EXECUTABLE; find_package(Python3) in PATH). The
# modules tests take from Debian (pyatspi, pefile) are Debian's
# interpreter's: where another comes first in PATH (pyenv, a virtualenv),
# configure with -DPython3_EXECUTABLE=/usr/bin/python3. A name's package,
# where not given, is the name itself.

find_package(Python3 COMPONENTS Interpreter)

# talvero_missing(VAR [PYTHON] [PROGRAMS ...] [MODULES ...] [FILES ...]):
# what of these the host lacks, each as "name (package)"; empty: nothing.
function(talvero_missing var)
  cmake_parse_arguments(PARSE_ARGV 1 arg "PYTHON" "" "PROGRAMS;MODULES;FILES")
  set(missing)
  if((arg_PYTHON OR arg_MODULES) AND NOT Python3_Interpreter_FOUND)
    list(APPEND missing "Python 3 (python3)")
    set(arg_MODULES)
  endif()
  foreach(kind IN ITEMS PROGRAMS MODULES FILES)
    foreach(entry IN LISTS arg_${kind})
      string(REPLACE ":" ";" parts "${entry}")
      list(GET parts 0 name)
      list(LENGTH parts count)
      set(package ${name})
      if(count GREATER 1)
        list(GET parts 1 package)
      endif()
      if(kind STREQUAL "PROGRAMS")
        # Cached where found; one not found is looked for again on the
        # next configure.
        string(MAKE_C_IDENTIFIER "TALVERO_HOST_${name}" found)
        find_program(${found} ${name})
        set(have ${${found}})
      elseif(kind STREQUAL "MODULES")
        execute_process(COMMAND ${Python3_EXECUTABLE} -c "import ${name}" RESULT_VARIABLE failed
                        OUTPUT_QUIET ERROR_QUIET)
        if(failed)
          set(have OFF)
          set(package "${package} for ${Python3_EXECUTABLE}")
        else()
          set(have ON)
        endif()
      elseif(EXISTS ${name})
        set(have ON)
      else()
        set(have OFF)
      endif()
      if(NOT have)
        list(APPEND missing "${name} (${package})")
      endif()
    endforeach()
  endforeach()
  set(${var} ${missing} PARENT_SCOPE)
endfunction()

function(talvero_host_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "PYTHON" "TIMEOUT" "PROGRAMS;MODULES;FILES;COMMAND")
  set(python)
  if(arg_PYTHON)
    set(python PYTHON)
  endif()
  talvero_missing(missing ${python} PROGRAMS ${arg_PROGRAMS} MODULES ${arg_MODULES} FILES ${arg_FILES})
  if(missing)
    list(JOIN missing ", " missing)
    message(STATUS "Test ${name} will be skipped: it needs ${missing}")
    add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "Skipped: ${name} needs ${missing}")
    set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "^Skipped: ")
    return()
  endif()
  if(arg_PYTHON)
    add_test(NAME ${name} COMMAND ${Python3_EXECUTABLE} ${arg_COMMAND})
  else()
    add_test(NAME ${name} COMMAND ${arg_COMMAND})
  endif()
  if(arg_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT})
  endif()
endfunction()

# What the tests on a private X server need (tests/e2e/session.py): the
# server, the window manager and the X tools; for a desktop session also a
# D-Bus session bus with the accessibility bus.
set(TALVERO_X_SERVER_NEEDS PROGRAMS Xvfb:xvfb openbox xdotool xprop:x11-utils xwininfo:x11-utils)
set(TALVERO_X_SESSION_NEEDS ${TALVERO_X_SERVER_NEEDS} PROGRAMS dbus-daemon:dbus
                            FILES /usr/libexec/at-spi-bus-launcher:at-spi2-core)
