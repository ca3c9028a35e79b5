# cmake -DEXPECT=<regex> -P run_program.cmake -- <program> [args...]
# Runs the program; passes when it exits with 0 and prints a line matching
# EXPECT.
include(${CMAKE_CURRENT_LIST_DIR}/steps.cmake)

set(command "")
set(after_dashes OFF)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE 1 ${last})
  if(after_dashes)
    list(APPEND command "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(after_dashes ON)
  endif()
endforeach()
if(NOT command)
  message(FATAL_ERROR "no program given after --")
endif()
tarvex_run_expect("${EXPECT}" ${command})
