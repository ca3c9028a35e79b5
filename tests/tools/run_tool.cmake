# Runs tarvex-lug once and checks what it did (cmake -P).
#   TOOL     the tool
#   ARGS     its arguments, separated by |
#   STDIN    file read as standard input (optional)
#   STDOUT_FILE  file that takes standard output (optional; else captured)
#   EXIT     the expected exit status (default 0)
#   STDERR   regular expression stderr must match; without it stderr must be
#            empty
#   STDOUT   regular expression stdout must match (optional)
#   QUIET    when true, stdout must be empty
#   ABSENT   a file that must not exist after the run (removed before it);
#            its directory must hold no temporary file either
#   THEN     a command run afterwards that must succeed, separated by |

string(REPLACE "|" ";" args "${ARGS}")
if(NOT DEFINED EXIT)
  set(EXIT 0)
endif()
if(DEFINED ABSENT)
  file(REMOVE "${ABSENT}")
endif()

set(redirect "")
if(DEFINED STDIN)
  list(APPEND redirect INPUT_FILE "${STDIN}")
endif()
if(DEFINED STDOUT_FILE)
  list(APPEND redirect OUTPUT_FILE "${STDOUT_FILE}")
else()
  list(APPEND redirect OUTPUT_VARIABLE out)
endif()
execute_process(COMMAND "${TOOL}" ${args}
  RESULT_VARIABLE status ERROR_VARIABLE err ${redirect})

set(problems "")
if(NOT status STREQUAL "${EXIT}")
  string(APPEND problems "exit status ${status}, expected ${EXIT}\n")
endif()
if(DEFINED STDERR)
  if(NOT err MATCHES "${STDERR}")
    string(APPEND problems "stderr does not match /${STDERR}/\n")
  endif()
elseif(NOT err STREQUAL "")
  string(APPEND problems "unexpected stderr\n")
endif()
if(DEFINED STDOUT AND NOT out MATCHES "${STDOUT}")
  string(APPEND problems "stdout does not match /${STDOUT}/\n")
endif()
if(QUIET AND NOT out STREQUAL "")
  string(APPEND problems "stdout is not empty\n")
endif()
if(DEFINED ABSENT)
  if(EXISTS "${ABSENT}")
    string(APPEND problems "${ABSENT} exists\n")
  endif()
  get_filename_component(dir "${ABSENT}" DIRECTORY)
  file(GLOB leftovers "${dir}/.*.tarvex-lug-tmp-*")
  if(leftovers)
    string(APPEND problems "temporary files left: ${leftovers}\n")
  endif()
endif()

if(problems STREQUAL "" AND DEFINED THEN)
  string(REPLACE "|" ";" then "${THEN}")
  execute_process(COMMAND ${then} RESULT_VARIABLE then_status
                  OUTPUT_VARIABLE then_out ERROR_VARIABLE then_err)
  if(NOT then_status EQUAL 0)
    string(APPEND problems "${then} failed (${then_status}):\n${then_out}${then_err}\n")
  endif()
endif()

if(NOT problems STREQUAL "")
  string(SUBSTRING "${out}" 0 2000 out_start)
  message(FATAL_ERROR "tarvex-lug ${ARGS}\n${problems}--- stderr:\n${err}\n"
                      "--- stdout (start):\n${out_start}")
endif()
