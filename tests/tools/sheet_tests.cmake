# Tests of the calculation sheet and of units at the tool's edge, included
# from tools/CMakeLists.txt with its test helpers (tarvex_tool_test,
# tarvex_tool_bad) and directories.

find_package(GTest REQUIRED)
include(GoogleTest)
add_executable(tool_units_test
  ${tarvex_tool_tests}/units_test.cpp
  ${PROJECT_SOURCE_DIR}/tools/units.cpp
  ${PROJECT_SOURCE_DIR}/tools/sha256.cpp
  ${PROJECT_SOURCE_DIR}/tools/lug_input.cpp)
target_include_directories(tool_units_test PRIVATE ${PROJECT_SOURCE_DIR}/tools)
target_link_libraries(tool_units_test PRIVATE Tarvex::lug fmt::fmt GTest::gtest_main)
gtest_discover_tests(tool_units_test DISCOVERY_TIMEOUT 60)
