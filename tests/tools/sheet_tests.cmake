# Tests of the calculation sheet and of units at the tool's edge, included
# from tests/tools/CMakeLists.txt with its test helpers (tarvex_tool_test,
# tarvex_tool_bad) and directories.

find_package(GTest REQUIRED)
find_package(fmt 8 REQUIRED)
include(GoogleTest)
add_executable(tool_units_test
  ${tarvex_tool_tests}/units_test.cpp
  ${PROJECT_SOURCE_DIR}/tools/units.cpp
  ${PROJECT_SOURCE_DIR}/tools/sha256.cpp
  ${PROJECT_SOURCE_DIR}/tools/lug_input.cpp)
target_include_directories(tool_units_test PRIVATE ${PROJECT_SOURCE_DIR}/tools)
target_link_libraries(tool_units_test PRIVATE Tarvex::lug fmt::fmt GTest::gtest_main)
gtest_discover_tests(tool_units_test DISCOVERY_TIMEOUT 60)

# The sheet of the worked lug: every step with its numbers, both bases, the
# margin, in the declared units.
tarvex_tool_test(sheet_worked_html "ARGS=--format|html|--units|in-kip-ksi|${worked}"
  "STDOUT=<th>SHA-256 of the input</th><td>[0-9a-f]+</td>.*P_bru, ultimate basis.*60[.]3789 kip.*class=\"governs\"><td>P_bru, yield basis</td>.*56[.]6885 kip.*P_tu, yield basis.*47[.]8142 kip.*P_tru, yield basis.*45[.]0049 kip.*MS, margin of safety</td><td class=\"eq\">1 / [(]F1 × F2 × R[)] − 1</td><td class=\"eq\">1 / [(]1[.]15 × 1[.]1 × 0[.]481923[)] − 1</td><td class=\"num\">[+]0[.]640334<.*<svg")
tarvex_tool_test(sheet_worked_file
  "ARGS=--units|in-kip-ksi|${worked}|-o|<work>/worked.html")
set_tests_properties(tool_sheet_worked_file PROPERTIES FIXTURES_SETUP tarvex_sheet_worked)
tarvex_tool_test(sheet_worked_md "ARGS=--format|md|${worked}"
  "STDOUT=^# Pin-loaded lug: static strength\n.*[|] `hole_dia` [|] hole diameter D[^|]*[|] 1 [|]  [|] given [|].*[|] MS, margin of safety [|] 1 / [(]F1 × F2 × R[)] − 1 [|] 1 / [(]1[.]15 × 1[.]1 × 0[.]481923[)] − 1 [|] [+]0[.]640334 [|]")
tarvex_tool_bad(sheet_table ${cases}|--format|html
  "a calculation sheet is of one lug[;] .*load_cases.csv is a table of load cases")
tarvex_tool_bad(units_unknown ${worked}|--units|SI "--units: unknown unit system \"SI\"")

# The sheet in a real browser: headless Chromium prints it to PDF and takes
# a picture of it; the PDF's text holds the title block and the margin.
find_program(TARVEX_CHROMIUM NAMES chromium chromium-browser)
find_program(TARVEX_PDFTOTEXT NAMES pdftotext)
find_package(Python3 COMPONENTS Interpreter)
if(TARVEX_CHROMIUM AND TARVEX_PDFTOTEXT AND Python3_Interpreter_FOUND)
  add_test(NAME tool_sheet_browser_worked
    COMMAND ${Python3_EXECUTABLE} ${tarvex_tool_tests}/browser_test.py
            ${TARVEX_CHROMIUM} ${TARVEX_PDFTOTEXT} ${tarvex_tool_work}/sheet_browser_worked
            ${tarvex_tool_work}/sheet_worked_file/worked.html
            --expect "Pin-loaded lug: static strength" --expect "SHA-256 of the input"
            --expect "tarvex-lug ${PROJECT_VERSION}" --expect "in-kip-ksi"
            --expect "margin of safety +0.640334" --expect "reserve factor 1.64033"
            --expect "56.6885 kip" --expect "Checked by")
  set_tests_properties(tool_sheet_browser_worked PROPERTIES
    FIXTURES_REQUIRED tarvex_sheet_worked RUN_SERIAL TRUE TIMEOUT 300)
else()
  message(STATUS "browser test of the calculation sheet skipped: needs chromium, "
                 "pdftotext (poppler-utils) and python3")
endif()
