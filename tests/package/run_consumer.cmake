# Configures, builds and runs the consumer project the way a program outside
# this source tree would, finding the library one of three ways:
#   MODE find_package  find_package(TarvexLug) in the install prefix LOCATION
#   MODE build_tree    find_package(TarvexLug) with TarvexLug_DIR=LOCATION
#   MODE pkg_config    pkg_check_modules(tarvex-lug) in the prefix LOCATION
# -DSOURCE -DBINARY -DGENERATOR -DMAKE_PROGRAM -DCXX -DFLAGS -DLIBDIR -DEXPECT
include(${CMAKE_CURRENT_LIST_DIR}/steps.cmake)

# Nothing from the caller's environment may steer the search elsewhere.
foreach(var TarvexLug_DIR TarvexLug_ROOT CMAKE_PREFIX_PATH PKG_CONFIG_PATH)
  unset(ENV{${var}})
endforeach()

set(args -S ${SOURCE} -B ${BINARY} -G ${GENERATOR}
  -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_CXX_COMPILER=${CXX}
  -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
  -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF)
if(MAKE_PROGRAM)
  list(APPEND args -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM})
endif()
if(FLAGS)
  list(APPEND args "-DCMAKE_CXX_FLAGS=${FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${FLAGS}")
endif()
if(MODE STREQUAL "find_package")
  list(APPEND args -DCMAKE_PREFIX_PATH=${LOCATION})
  set(found_var TarvexLug_DIR)
  set(found_in ${LOCATION}/${LIBDIR}/cmake/TarvexLug)
elseif(MODE STREQUAL "build_tree")
  list(APPEND args -DTarvexLug_DIR=${LOCATION})
  set(found_var TarvexLug_DIR)
  set(found_in ${LOCATION})
elseif(MODE STREQUAL "pkg_config")
  list(APPEND args -DCONSUMER_USE_PKG_CONFIG=ON)
  set(ENV{PKG_CONFIG_PATH} ${LOCATION}/${LIBDIR}/pkgconfig)
  set(found_var TARVEX_LUG_LIBDIR)
  set(found_in ${LOCATION}/${LIBDIR})
else()
  message(FATAL_ERROR "unknown MODE '${MODE}'")
endif()

file(REMOVE_RECURSE ${BINARY})
tarvex_step("configure" ${CMAKE_COMMAND} ${args})
file(STRINGS ${BINARY}/CMakeCache.txt line REGEX "^${found_var}:[A-Z]+=")
string(REGEX REPLACE "^[^=]*=" "" found "${line}")
file(REAL_PATH "${found}" found)
file(REAL_PATH "${found_in}" expected)
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "found the library in '${found}', not in '${expected}'")
endif()
tarvex_step("build" ${CMAKE_COMMAND} --build ${BINARY} --config Release)

set(program ${BINARY}/consumer)
if(NOT EXISTS ${program})
  set(program ${BINARY}/Release/consumer)  # a multi-config generator
endif()
unset(ENV{LD_LIBRARY_PATH})
tarvex_run_expect("${EXPECT}" ${program})
