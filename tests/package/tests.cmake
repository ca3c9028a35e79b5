# Tests of the library as other programs use it: installed into a fresh
# prefix inside the build tree and found there through its CMake package and
# its pkg-config file, found in the build tree through export(), and called
# from C and from Python. Everything stays inside the build directory and
# needs no network. Included from tests/CMakeLists.txt.

function(tarvex_lug_package_tests)
  set(here ${PROJECT_SOURCE_DIR}/tests/package)
  set(work ${PROJECT_BINARY_DIR}/tests/package)
  set(prefix ${work}/prefix)

  # The C and C++ entries give the same results.
  find_package(GTest REQUIRED)
  include(GoogleTest)
  add_executable(interfaces_test ${here}/interfaces_test.cpp)
  target_include_directories(interfaces_test PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(interfaces_test PRIVATE Tarvex::lug GTest::gtest_main)
  set_target_properties(interfaces_test PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${work})
  gtest_discover_tests(interfaces_test DISCOVERY_TIMEOUT 60)

  # Programs built outside need the sanitizer runtime of a sanitized library.
  set(outside_flags "")
  if(TARVEX_LUG_SANITIZE)
    set(outside_flags "-fsanitize=${TARVEX_LUG_SANITIZE} -fno-omit-frame-pointer")
  endif()
  # What every program run here must print: the worked lug's margin.
  set(margin_line "margin of safety: 0\\.640334")

  find_package(PkgConfig QUIET)
  if(NOT PKG_CONFIG_FOUND)
    message(STATUS "pkg-config not found: its package tests are skipped")
  endif()

  if(TARVEX_LUG_INSTALL)
    set(install_args
      -DBUILD_DIR=${PROJECT_BINARY_DIR}
      -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
      -DCONFIG=$<CONFIG>
      -DPREFIX=${prefix}
      -DLIBDIR=${CMAKE_INSTALL_LIBDIR}
      -DINCLUDEDIR=${CMAKE_INSTALL_INCLUDEDIR}
      -DVERSION=${PROJECT_VERSION}
      -DLIB_FILE=$<TARGET_FILE_NAME:tarvex_lug>
      -DPKG_CONFIG=${PKG_CONFIG_EXECUTABLE}
      -DREADELF=${CMAKE_READELF})
    if(BUILD_SHARED_LIBS)
      list(APPEND install_args
        -DSONAME=$<TARGET_SONAME_FILE_NAME:tarvex_lug>
        -DLINKER_NAME=$<TARGET_LINKER_FILE_NAME:tarvex_lug>)
    endif()
    add_test(NAME package.install
      COMMAND ${CMAKE_COMMAND} ${install_args} -P ${here}/install_check.cmake)
    set_tests_properties(package.install PROPERTIES
      FIXTURES_SETUP tarvex_lug_installed)

    # The consumer project, found three ways.
    set(consumer_args
      -DSOURCE=${here}/consumer
      -DGENERATOR=${CMAKE_GENERATOR}
      -DMAKE_PROGRAM=${CMAKE_MAKE_PROGRAM}
      -DCXX=${CMAKE_CXX_COMPILER}
      "-DFLAGS=${outside_flags}"
      -DLIBDIR=${CMAKE_INSTALL_LIBDIR}
      "-DEXPECT=${margin_line}")
    set(modes find_package build_tree)
    if(PKG_CONFIG_FOUND)
      list(APPEND modes pkg_config)
    endif()
    foreach(mode IN LISTS modes)
      set(location ${prefix})
      if(mode STREQUAL "build_tree")
        set(location ${PROJECT_BINARY_DIR})
      endif()
      add_test(NAME package.consumer_${mode}
        COMMAND ${CMAKE_COMMAND} ${consumer_args} -DMODE=${mode}
                -DLOCATION=${location} -DBINARY=${work}/consumer_${mode}
                -P ${here}/run_consumer.cmake)
      if(NOT mode STREQUAL "build_tree")
        set_tests_properties(package.consumer_${mode} PROPERTIES
          FIXTURES_REQUIRED tarvex_lug_installed)
      endif()
    endforeach()

    # The C example, built by its Makefile through pkg-config.
    include(CheckLanguage)
    check_language(C)
    find_program(TARVEX_MAKE NAMES gmake make)
    if(PKG_CONFIG_FOUND AND CMAKE_C_COMPILER AND TARVEX_MAKE)
      set(pkg_config ${PKG_CONFIG_EXECUTABLE})
      if(NOT BUILD_SHARED_LIBS)
        set(pkg_config "${PKG_CONFIG_EXECUTABLE} --static")
      endif()
      add_test(NAME package.c_example
        COMMAND ${CMAKE_COMMAND}
          -DMAKE=${TARVEX_MAKE}
          -DMAKEFILE=${PROJECT_SOURCE_DIR}/examples/c/Makefile
          -DBINARY=${work}/c_example
          -DCC=${CMAKE_C_COMPILER}
          "-DPKG_CONFIG=${pkg_config}"
          -DPKG_CONFIG_PATH=${prefix}/${CMAKE_INSTALL_LIBDIR}/pkgconfig
          "-DFLAGS=${outside_flags}"
          "-DEXPECT=${margin_line}"
          -P ${here}/run_c_example.cmake)
      set_tests_properties(package.c_example PROPERTIES
        FIXTURES_REQUIRED tarvex_lug_installed)
    else()
      message(STATUS "pkg-config, a C compiler or make missing: "
                     "the C example is not tested")
    endif()
  endif()

  # Python through ctypes needs the shared library; an interpreter that is
  # not built with the sanitizers cannot load a sanitized one.
  find_package(Python3 3.8 COMPONENTS Interpreter QUIET)
  if(NOT BUILD_SHARED_LIBS OR NOT Python3_Interpreter_FOUND)
    message(STATUS "no shared library or no Python 3: the Python binding "
                   "is not tested")
    return()
  endif()
  set(python_tests package.python_module)
  if(TARVEX_LUG_INSTALL)
    list(APPEND python_tests package.python_example)
  endif()
  if(TARVEX_LUG_SANITIZE)
    foreach(name IN LISTS python_tests)
      add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo
        "skipped: the Python interpreter is not built with -fsanitize=${TARVEX_LUG_SANITIZE}")
      set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "skipped:")
    endforeach()
    return()
  endif()

  set(python_env
    PYTHONPATH=${PROJECT_SOURCE_DIR}/examples/python
    PYTHONDONTWRITEBYTECODE=1)
  add_test(NAME package.python_module
    COMMAND ${Python3_EXECUTABLE} ${here}/python_test.py)
  set_tests_properties(package.python_module PROPERTIES ENVIRONMENT
    "${python_env};TARVEX_LUG_LIBRARY=$<TARGET_FILE:tarvex_lug>;TARVEX_LUG_C_HEADER=${PROJECT_SOURCE_DIR}/include/tarvex/lug_c.h")

  if(TARVEX_LUG_INSTALL)
    # Found by the loader's own search, as an installed library would be.
    add_test(NAME package.python_example
      COMMAND ${CMAKE_COMMAND} "-DEXPECT=${margin_line}"
              -P ${here}/run_program.cmake
              -- ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/examples/python/worked_lug.py)
    set_tests_properties(package.python_example PROPERTIES
      FIXTURES_REQUIRED tarvex_lug_installed
      ENVIRONMENT "${python_env};LD_LIBRARY_PATH=${prefix}/${CMAKE_INSTALL_LIBDIR}"
      ENVIRONMENT_MODIFICATION "TARVEX_LUG_LIBRARY=unset:")
  endif()
endfunction()

tarvex_lug_package_tests()
