# Helpers of the package test scripts (cmake -P).

# tarvex_step(<what> <command>...): runs the command; fails with its output
# when it fails.
function(tarvex_step what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc
                  OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc STREQUAL "0")
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}")
  endif()
endfunction()

# tarvex_run_expect(<regex> <command>...): runs a program and shows what it
# printed; fails unless it exits with 0 and prints a whole line matching
# regex.
function(tarvex_run_expect regex)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${out}${err}")
  if(NOT rc STREQUAL "0")
    message(FATAL_ERROR "${ARGV1} exited with ${rc}")
  endif()
  if(NOT out MATCHES "(^|\n)(${regex})\n")
    message(FATAL_ERROR "${ARGV1} printed no line matching '${regex}'")
  endif()
endfunction()
