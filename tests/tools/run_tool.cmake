# Runs tarvex-lug once and checks what it did (cmake -P).
#   TOOL     the tool
#   WORK     the test's own directory, emptied before the run
#   ARGS     its arguments, separated by |; run in the test data directory
#   SHELL    instead of ARGS, a bash command run in WORK, with TOOL, DATA
#            (the test data), EXAMPLES and WORK in its environment
#   CASE     instead of ARGS, a function of cases.sh, run like SHELL
#   SETUP    a bash command run in WORK before the run (same environment)
#   AS_USER  when true, the run is made as an unprivileged user (nobody)
#            when the tests run as root; skipped when that is not possible
#   STDIN    file read as standard input (optional)
#   STDOUT_FILE  file that takes standard output (optional; else captured)
#   EXIT     the expected exit status (default 0)
#   STDERR   regular expression stderr must match; without it stderr must be
#            empty
#   STDERR_MAX  the longest stderr allowed, in bytes (optional)
#   STDOUT   regular expression stdout must match (optional)
#   QUIET    when true, stdout must be empty
#   ABSENT   files (separated by |) that must not exist after the run; their
#            directories must hold no temporary file either
#   INTACT   files (separated by |, made by SETUP) whose content the run
#            must leave as it was
#   THEN     a command run afterwards that must succeed, separated by |

string(REPLACE "|" ";" args "${ARGS}")
string(REPLACE "|" ";" absent "${ABSENT}")
string(REPLACE "|" ";" intact "${INTACT}")
if(NOT DEFINED EXIT)
  set(EXIT 0)
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(ENV{TOOL} "${TOOL}")
set(ENV{DATA} "${DATA}")
set(ENV{EXAMPLES} "${EXAMPLES}")
set(ENV{WORK} "${WORK}")

# As root, the permission cases would pass for the wrong reason.
set(as_user "")
if(AS_USER)
  execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(uid STREQUAL "0")
    find_program(SETPRIV setpriv)
    if(NOT SETPRIV)
      message("skipped: running as root and setpriv is missing")
      return()
    endif()
    set(as_user ${SETPRIV} --reuid=nobody --regid=nogroup --clear-groups)
    execute_process(COMMAND ${as_user} true RESULT_VARIABLE can)
    if(NOT can EQUAL 0)
      message("skipped: cannot run as the user nobody")
      return()
    endif()
    file(CHMOD "${WORK}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
         GROUP_READ GROUP_WRITE GROUP_EXECUTE WORLD_READ WORLD_WRITE WORLD_EXECUTE)
  endif()
endif()

if(DEFINED SETUP)
  execute_process(COMMAND bash -c "${SETUP}" WORKING_DIRECTORY "${WORK}"
                  RESULT_VARIABLE setup_status ERROR_VARIABLE setup_err)
  if(NOT setup_status EQUAL 0)
    message(FATAL_ERROR "setup failed (${setup_status}): ${SETUP}\n${setup_err}")
  endif()
endif()
set(before "")
foreach(file IN LISTS intact)
  file(SHA256 "${file}" hash)
  list(APPEND before "${hash}")
endforeach()

set(redirect "")
if(DEFINED STDIN)
  list(APPEND redirect INPUT_FILE "${STDIN}")
endif()
if(DEFINED STDOUT_FILE)
  list(APPEND redirect OUTPUT_FILE "${STDOUT_FILE}")
else()
  list(APPEND redirect OUTPUT_VARIABLE out)
endif()
if(DEFINED CASE)
  set(SHELL "bash '${CMAKE_CURRENT_LIST_DIR}/cases.sh' ${CASE}")
endif()
if(DEFINED SHELL)
  execute_process(COMMAND ${as_user} bash -c "${SHELL}" WORKING_DIRECTORY "${WORK}"
    RESULT_VARIABLE status ERROR_VARIABLE err ${redirect})
else()
  execute_process(COMMAND ${as_user} "${TOOL}" ${args} WORKING_DIRECTORY "${DATA}"
    RESULT_VARIABLE status ERROR_VARIABLE err ${redirect})
endif()

if(out MATCHES "^skipped:")
  message("${out}")
  return()
endif()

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
string(LENGTH "${err}" err_length)
if(DEFINED STDERR_MAX AND err_length GREATER STDERR_MAX)
  string(APPEND problems "stderr has ${err_length} bytes, more than ${STDERR_MAX}\n")
endif()
if(DEFINED STDOUT AND NOT out MATCHES "${STDOUT}")
  string(APPEND problems "stdout does not match /${STDOUT}/\n")
endif()
if(QUIET AND NOT out STREQUAL "")
  string(APPEND problems "stdout is not empty\n")
endif()
foreach(file IN LISTS absent)
  if(EXISTS "${file}")
    string(APPEND problems "${file} exists\n")
  endif()
  get_filename_component(dir "${file}" DIRECTORY)
  file(GLOB leftovers "${dir}/.*.tarvex-lug-tmp-*")
  if(leftovers)
    string(APPEND problems "temporary files left: ${leftovers}\n")
  endif()
endforeach()
foreach(file IN LISTS intact)
  list(POP_FRONT before hash)
  file(SHA256 "${file}" now)
  if(NOT now STREQUAL hash)
    string(APPEND problems "${file} was changed\n")
  endif()
endforeach()

if(problems STREQUAL "" AND DEFINED THEN)
  string(REPLACE "|" ";" then "${THEN}")
  execute_process(COMMAND ${then} RESULT_VARIABLE then_status WORKING_DIRECTORY "${WORK}"
                  OUTPUT_VARIABLE then_out ERROR_VARIABLE then_err)
  if(NOT then_status EQUAL 0)
    string(APPEND problems "${then} failed (${then_status}):\n${then_out}${then_err}\n")
  endif()
endif()

if(NOT problems STREQUAL "")
  string(SUBSTRING "${out}" 0 2000 out_start)
  string(SUBSTRING "${err}" 0 2000 err_start)
  message(FATAL_ERROR "tarvex-lug ${ARGS}${SHELL}\n${problems}--- stderr:\n${err_start}\n"
                      "--- stdout (start):\n${out_start}")
endif()
