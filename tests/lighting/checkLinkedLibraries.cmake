# Fails when the program PROGRAM loads a shared library whose name matches the
# regular expression FORBIDDEN (as ldd lists them).
execute_process(COMMAND ldd "${PROGRAM}" OUTPUT_VARIABLE libraries RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ldd ${PROGRAM} failed")
endif()
string(REGEX MATCHALL "[^\n]*(${FORBIDDEN})[^\n]*" found "${libraries}")
if(found)
  string(REPLACE ";" "\n" found "${found}")
  message(FATAL_ERROR "${PROGRAM} loads libraries it must not:\n${found}")
endif()
message(STATUS "${PROGRAM} loads none of ${FORBIDDEN}")
