# Run as a script at every build: writes the commit the source tree is at
# (SOURCE_DIR) into the header OUT as RX8C_COMMIT, rewriting it only when the
# commit changed, so that what includes it is rebuilt after each commit and
# only then. Outside a git checkout the commit reads "unknown".
execute_process(COMMAND git rev-parse --short=10 HEAD
  WORKING_DIRECTORY "${SOURCE_DIR}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT result EQUAL 0 OR NOT commit)
  set(commit "unknown")
endif()
set(text "// Written by the build (cmake/BuildCommit.cmake).\n#pragma once\n#define RX8C_COMMIT \"${commit}\"\n")
set(old "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
