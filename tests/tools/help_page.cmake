# The help the tool prints, kept in docs/tool.md between two markers, so that
# the manual and --help are one text. Fails when they differ; with
# -DREGENERATE=1 writes the tool's help into the manual instead:
#   cmake -DTOOL=build/tools/tarvex-lug -DDOC=docs/tool.md -DREGENERATE=1 \
#         -P tests/tools/help_page.cmake
set(begin_marker "<!-- the help as the tool prints it: begin -->")
set(end_marker "<!-- the help as the tool prints it: end -->")

execute_process(COMMAND ${TOOL} --help OUTPUT_VARIABLE main_help RESULT_VARIABLE main_status)
execute_process(COMMAND ${TOOL} solve --help OUTPUT_VARIABLE study_help
                RESULT_VARIABLE study_status)
if(NOT main_status EQUAL 0 OR NOT study_status EQUAL 0)
  message(FATAL_ERROR "${TOOL} --help failed")
endif()
set(help "${begin_marker}\n\n`tarvex-lug --help`:\n\n```text\n${main_help}```\n\n"
         "`tarvex-lug solve --help` (the studies):\n\n```text\n${study_help}```\n\n"
         "${end_marker}")

file(READ ${DOC} doc)
string(FIND "${doc}" "${begin_marker}" begin)
string(FIND "${doc}" "${end_marker}" end)
if(begin EQUAL -1 OR end EQUAL -1 OR end LESS begin)
  message(FATAL_ERROR "${DOC}: no help between the markers")
endif()
string(LENGTH "${end_marker}" end_length)
math(EXPR after "${end} + ${end_length}")
string(SUBSTRING "${doc}" 0 ${begin} before_text)
string(SUBSTRING "${doc}" ${after} -1 after_text)
string(SUBSTRING "${doc}" ${begin} ${after} current)
math(EXPR current_length "${after} - ${begin}")
string(SUBSTRING "${doc}" ${begin} ${current_length} current)

if(REGENERATE)
  file(WRITE ${DOC} "${before_text}${help}${after_text}")
elseif(NOT current STREQUAL help)
  message(FATAL_ERROR "${DOC} does not hold the tool's help as it prints it: regenerate it with\n"
          "  cmake -DTOOL=${TOOL} -DDOC=${DOC} -DREGENERATE=1 -P ${CMAKE_CURRENT_LIST_FILE}")
endif()
