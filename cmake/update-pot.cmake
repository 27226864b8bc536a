# cmake -DXGETTEXT=... -DPOT=FILE -DSOURCES=a.cpp,b.cpp -DWORKING_DIRECTORY=DIR -P update-pot.cmake
# Extracts the messages of SOURCES into a new template and puts it in
# place of POT only where a message differs: xgettext dates every template
# it writes (POT-Creation-Date), and a new date alone is no change.
string(REPLACE "," ";" SOURCES "${SOURCES}")
execute_process(COMMAND ${XGETTEXT} --language=C++ --from-code=UTF-8 --keyword=translate --keyword=N_
                        --add-comments=TRANSLATORS --package-name=talvero-axiscalc --no-location --sort-output
                        -o ${POT}.new ${SOURCES}
                WORKING_DIRECTORY ${WORKING_DIRECTORY} COMMAND_ERROR_IS_FATAL ANY)

# The template without its creation date.
function(undated var file)
  set(text "")
  if(EXISTS ${file})
    file(READ ${file} text)
    string(REGEX REPLACE "\"POT-Creation-Date: [^\"]*\"\n" "" text "${text}")
  endif()
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

undated(old ${POT})
undated(new ${POT}.new)
if(EXISTS ${POT} AND old STREQUAL new)
  file(REMOVE ${POT}.new)
  message(STATUS "${POT}: no message changed, left as it was")
else()
  file(RENAME ${POT}.new ${POT})
  message(STATUS "${POT}: written anew")
endif()
