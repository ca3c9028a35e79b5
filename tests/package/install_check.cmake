# Installs the build into a fresh prefix with `cmake --install --prefix`,
# then checks what landed there: the library with its version and SONAME,
# exactly the public headers, a relocatable CMake package with its version
# rule, and a pkg-config file for that prefix; nothing internal.
# -DBUILD_DIR -DSOURCE_DIR -DCONFIG -DPREFIX -DLIBDIR -DINCLUDEDIR -DVERSION
# -DLIB_FILE [-DSONAME -DLINKER_NAME] [-DPKG_CONFIG] [-DREADELF]
include(${CMAKE_CURRENT_LIST_DIR}/steps.cmake)

set(failures "")
macro(fail message)
  string(APPEND failures "\n  ${message}")
endmacro()

file(REMOVE_RECURSE ${PREFIX})
set(config_args "")
if(CONFIG)
  set(config_args --config ${CONFIG})
endif()
tarvex_step("cmake --install" ${CMAKE_COMMAND} --install ${BUILD_DIR}
            --prefix ${PREFIX} ${config_args})

# The library: real file, SONAME link, development link.
set(libdir ${PREFIX}/${LIBDIR})
if(NOT EXISTS ${libdir}/${LIB_FILE} OR IS_SYMLINK ${libdir}/${LIB_FILE})
  fail("${LIB_FILE} is not installed as a file")
endif()
if(SONAME)
  foreach(link ${SONAME} ${LINKER_NAME})
    set(target "")
    if(IS_SYMLINK ${libdir}/${link})
      file(REAL_PATH ${libdir}/${link} target)
    endif()
    if(NOT target STREQUAL "${libdir}/${LIB_FILE}")
      fail("${link} is not a link to ${LIB_FILE}")
    endif()
  endforeach()
  if(READELF)
    execute_process(COMMAND ${READELF} -d ${libdir}/${LIB_FILE}
                    OUTPUT_VARIABLE dynamic)
    string(FIND "${dynamic}" "Library soname: [${SONAME}]" at)
    if(at EQUAL -1)
      fail("the SONAME of ${LIB_FILE} is not ${SONAME}")
    endif()
  endif()
endif()

# Exactly the public headers, as in the source tree.
file(GLOB_RECURSE headers RELATIVE ${PREFIX}/${INCLUDEDIR} ${PREFIX}/${INCLUDEDIR}/*)
list(SORT headers)
file(GLOB_RECURSE source_headers RELATIVE ${SOURCE_DIR}/include ${SOURCE_DIR}/include/*)
list(SORT source_headers)
if(NOT headers STREQUAL source_headers)
  fail("installed headers are '${headers}', the source tree has '${source_headers}'")
endif()
foreach(header IN LISTS headers)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
    ${SOURCE_DIR}/include/${header} ${PREFIX}/${INCLUDEDIR}/${header}
    RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    fail("${header} differs from the source tree")
  endif()
endforeach()

# Nothing internal.
file(GLOB_RECURSE internal ${PREFIX}/*internal* ${PREFIX}/*objects* ${PREFIX}/*.o)
if(internal)
  fail("internal files installed: ${internal}")
endif()

# The CMake package: relocatable, Tarvex::lug only.
set(package ${libdir}/cmake/TarvexLug)
foreach(file TarvexLugConfig.cmake TarvexLugConfigVersion.cmake TarvexLugTargets.cmake)
  if(NOT EXISTS ${package}/${file})
    fail("${file} is not installed")
  endif()
endforeach()
file(GLOB targets_files ${package}/TarvexLugTargets*.cmake)
foreach(file IN LISTS targets_files)
  file(READ ${file} text)
  string(FIND "${text}" "${SOURCE_DIR}" at_source)
  string(FIND "${text}" "${BUILD_DIR}" at_build)
  if(NOT at_source EQUAL -1 OR NOT at_build EQUAL -1)
    fail("${file} names a path in the source or build tree")
  endif()
  if(text MATCHES "tarvex_lug_(internal|objects)")
    fail("${file} exports an internal target")
  endif()
endforeach()

# Versions: 0.1.x is what a request for 0.1 gets, as the SONAME says; a
# request for 0.0 or 0.2 is refused.
foreach(row "0.1;TRUE" "0.1.0;TRUE" "0.0;FALSE" "0.2;FALSE" "1.0;FALSE")
  list(GET row 0 requested)
  list(GET row 1 expected)
  set(PACKAGE_FIND_VERSION ${requested})
  string(REPLACE "." ";" parts ${requested})
  list(LENGTH parts PACKAGE_FIND_VERSION_COUNT)
  list(APPEND parts 0 0)
  list(GET parts 0 PACKAGE_FIND_VERSION_MAJOR)
  list(GET parts 1 PACKAGE_FIND_VERSION_MINOR)
  list(GET parts 2 PACKAGE_FIND_VERSION_PATCH)
  set(PACKAGE_VERSION_COMPATIBLE FALSE)
  include(${package}/TarvexLugConfigVersion.cmake)
  if(NOT PACKAGE_VERSION_COMPATIBLE STREQUAL expected)
    fail("a request for version ${requested} gives compatible=${PACKAGE_VERSION_COMPATIBLE}")
  endif()
endforeach()

# pkg-config: the prefix given to cmake --install, the project's version.
if(PKG_CONFIG)
  set(ENV{PKG_CONFIG_PATH} ${libdir}/pkgconfig)
  execute_process(COMMAND ${PKG_CONFIG} --variable=prefix tarvex-lug
                  OUTPUT_VARIABLE pc_prefix OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${PKG_CONFIG} --modversion tarvex-lug
                  OUTPUT_VARIABLE pc_version OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT pc_prefix STREQUAL PREFIX)
    fail("tarvex-lug.pc has the prefix '${pc_prefix}'")
  endif()
  if(NOT pc_version STREQUAL VERSION)
    fail("tarvex-lug.pc has the version '${pc_version}'")
  endif()
endif()

if(failures)
  message(FATAL_ERROR "install into ${PREFIX}:${failures}")
endif()
message(STATUS "installed into ${PREFIX}: library, headers, CMake package, pkg-config file")
