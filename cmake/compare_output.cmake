# cmake -DPROGRAM=<executable> -DEXPECTED=<file> [-DRUNNER=<emulator>] -P compare_output.cmake
#
# Runs the program and fails unless it exits with 0, writes nothing to standard error, and writes
# exactly the expected file to standard output. On a difference both texts are shown. RUNNER, when
# given, runs the program (a cross build's emulator).
execute_process(COMMAND ${RUNNER} "${PROGRAM}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} exited with ${status}; standard error:\n${err}")
endif()
file(READ "${EXPECTED}" want)
if(NOT out STREQUAL want)
  message(FATAL_ERROR "${PROGRAM}: output differs from ${EXPECTED}\n"
                      "--- expected\n${want}--- got\n${out}--- end")
endif()
