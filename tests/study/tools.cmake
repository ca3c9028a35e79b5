# The studies of the command-line tool (solve, --sweep, --envelope), run as
# a user runs them, by the tool tests' run_tool.cmake. Included from
# tests/CMakeLists.txt when the tool is built.
set(tarvex_study_data ${CMAKE_CURRENT_LIST_DIR}/data)
set(tarvex_study_cases ${CMAKE_CURRENT_LIST_DIR}/tool_cases.sh)
set(tarvex_study_work ${CMAKE_CURRENT_BINARY_DIR}/study_work)
set(tarvex_study_worked ${PROJECT_SOURCE_DIR}/examples/worked_lug.json)
set(tarvex_study_polar ${tarvex_study_data}/worked_polar.json)
set(tarvex_study_sanitized "")
if(TARVEX_LUG_SANITIZE)
  set(tarvex_study_sanitized "SANITIZED=1 ")
endif()

# tarvex_study_test(<name> [VAR=value...]), as tarvex_tool_test.
function(tarvex_study_test name)
  set(work ${tarvex_study_work}/${name})
  set(defines "")
  foreach(setting IN LISTS ARGN)
    string(REPLACE "<work>" "${work}" setting "${setting}")
    list(APPEND defines "-D${setting}")
  endforeach()
  add_test(NAME tool_study_${name}
    COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:tarvex-lug> -DWORK=${work}
            -DDATA=${tarvex_study_data} -DEXAMPLES=${PROJECT_SOURCE_DIR}/examples
            ${defines} -P ${PROJECT_SOURCE_DIR}/tests/tools/run_tool.cmake)
endfunction()

# --- solve ---------------------------------------------------------------------
# The least thickness of the worked lug to the last digit, what governs and
# the iterations; the allowable load at 30 degrees, which is 20 x (1 + the
# margin at 20) = 34.489178835113 (the report of that lug: margin 0.7244589...).
tarvex_study_test(solve_thickness
  "ARGS=solve|${tarvex_study_worked}|--for|thickness|--target-margin|0"
  "STDOUT=thickness = 0\\.304816 \\(length\\)\n  margin 0 \\(reserve factor 1\\), combined load: the axial \\(net-tension\\) ratio [0-9.]+ dominates.*[0-9]+ iterations")
tarvex_study_test(solve_allowable_load_json
  "ARGS=solve|${tarvex_study_polar}|--for|load_magnitude_in|--target-margin|0|-f|json"
  "STDOUT=^\\{\"input\": \"load_magnitude_in\", \"value\": 34\\.489178835113, \"margin\": [0-9.e-]+, \"governing\": \"net_tension\", \"status\": \"solved\", \"iterations\": [1-9][0-9]*, \"findings\": \\[\\], .*\"rule\": \"nearest_zero\"")
# Not monotonic: the least diameter, said so; the findings at the solution.
tarvex_study_test(solve_not_monotonic
  "ARGS=solve|${tarvex_study_worked}|--for|hole_dia|--target-margin|0|--range|0.1:2.3"
  "STDOUT=hole_dia = 0\\.345148 .*not monotonic in the range: it crosses the target 2 times.*the least value.*FINDINGS at the solution\n  warning e_over_d_beyond_chart")
# No solution: exit 0, status no_solution, the margins at both ends.
tarvex_study_test(solve_no_solution_csv
  "ARGS=solve|${tarvex_study_worked}|--for|thickness|--target-margin|0|--range|0.8:3|-f|csv"
  "STDOUT=^input,value,margin,governing,status,iterations,findings,[^\n]*\nthickness,NaN,NaN,none,no_solution,0,,0,0\\.8,3,least_value,0,1\\.62[0-9]+,8\\.84[0-9]+,checked,checked\n$")
tarvex_study_test(solve_no_solution_text
  "ARGS=solve|${tarvex_study_worked}|--for|load_axial_in|--target-margin|0|--range|-100:5"
  "STDOUT=no solution.*at -100: no margin \\(outside_method\\)\n  at 5: margin ")
# The text rounds as the report does (six significant figures); JSON keeps
# every digit of the same solution.
tarvex_study_test(solve_thickness_json
  "ARGS=solve|${tarvex_study_worked}|--for|thickness|--target-margin|0|-f|json"
  "STDOUT=\"value\": 0\\.30481600005995[0-9]*, .*\"method_edge\": false, \"set_aside\": \\[\\]\\}")
# A thin-lug answer: solved with a warning; --strict exits 3 on it, and
# within the method the least thickness without a warning is D/t 5.
set(tarvex_study_light ${tarvex_study_data}/light_lug.json)
tarvex_study_test(solve_thin_lug
  "ARGS=solve|${tarvex_study_light}|--for|thickness|--target-margin|0"
  "STDOUT=thickness = 0\\.0914448 \\(length\\).*warning thin_lug: D/t = 10\\.9356")
tarvex_study_test(solve_thin_lug_strict
  "ARGS=solve|${tarvex_study_light}|--for|thickness|--target-margin|0|--strict"
  EXIT=3 "STDOUT=thin_lug")
tarvex_study_test(solve_within_method
  "ARGS=solve|${tarvex_study_light}|--for|thickness|--target-margin|0|--within-method|--strict"
  "STDOUT=thickness = 0\\.2 \\(length\\)\n  margin 1\\.18711 .*the edge of the method: the margin is above the target here, and below this value the check warns \\(thin_lug\\)\n")
tarvex_study_test(solve_within_method_no_solution
  "ARGS=solve|${tarvex_study_light}|--for|thickness|--target-margin|0|--within-method|--range|0.01:0.15|--strict"
  EXIT=3 "STDOUT=no solution.*set aside where the check warns \\(thin_lug\\)")
# Compression: refused, or analysed as tension when asked, by every command.
set(tarvex_study_compressed ${tarvex_study_data}/compressed_lug.json)
tarvex_study_test(compression_refused
  "ARGS=${tarvex_study_compressed}" "STDOUT=status outside_method")
tarvex_study_test(compression_as_tension
  "ARGS=${tarvex_study_compressed}|--compression|as_tension|--strict" EXIT=3
  "STDOUT=compression_analysed_as_tension: The axial component -20 points toward the base.*buckling.*Margin of safety \\+0\\.640334")
tarvex_study_test(solve_compression_as_tension
  "ARGS=solve|${tarvex_study_compressed}|--for|load_axial_in|--target-margin|0|--range|-200:-1|--compression|as_tension|-f|csv"
  "STDOUT=\nload_axial_in,-[0-9.]+,[0-9.e-]+,net_tension,solved,")
# A compression column sets it for its case alone, over --compression.
set(tarvex_study_compression_csv "case,ftu,fty,ductility_k1,ductility_k2,hole_dia,head_radius,thickness,load_axial_in,load_transverse_in,compression\\nA,100,72,10000,0.03,1,1.2,0.5,-20,8,as_tension\\nB,100,72,10000,0.03,1,1.2,0.5,-20,8,\\nC,100,72,10000,0.03,1,1.2,0.5,-20,8,refuse\\n")
tarvex_study_test(compression_column
  "SHELL=printf '${tarvex_study_compression_csv}' | \"$TOOL\" - -f csv --compression as_tension"
  "STDOUT=\nA,.*,checked,net_tension,1\\.9584186034931939,compression_analysed_as_tension\nB,.*,checked,net_tension,1\\.9584186034931939,compression_analysed_as_tension\nC,.*,outside_method,none,NaN,axial_compression\n$")
tarvex_study_test(compression_column_envelope
  "SHELL=printf '${tarvex_study_compression_csv}' | \"$TOOL\" - --envelope"
  "STDOUT=critical case A: margin 0\\.958419.*3 cases, 0 below the target, 2 not checked\n  not covered by the method: B, C")
tarvex_study_test(bad_compression_column
  "SHELL=printf 'ftu,fty,ductility_k1,ductility_k2,hole_dia,head_radius,thickness,load_axial_in,load_transverse_in,compression\\n100,72,10000,0.03,1,1.2,0.5,-20,8,tension\\n' | \"$TOOL\" -"
  EXIT=2 "STDERR=standard input: row 2: \"compression\": \"tension\" is none of refuse, as_tension" QUIET=1)
tarvex_study_test(bad_compression_name
  "ARGS=${tarvex_study_compressed}|--compression|tension" EXIT=2
  "STDERR=--compression: \"tension\" is none of refuse, as_tension" QUIET=1)
tarvex_study_test(solve_to_file
  "ARGS=solve|${tarvex_study_worked}|--for|ftu|--target-margin|0.5|-o|<work>/out.json"
  QUIET=1 "THEN=grep|-q|\"status\": \"solved\"|<work>/out.json")

# Requests that cannot be met: status 2, a message, no output.
foreach(row
    "unknown_input|--for|width|is not an input a study can vary"
    "not_read|--for|load_magnitude_in|is not read by the analysis of this lug \\(load_mode 1"
    "reversed_range|--for|thickness|--range|1:0.5|LO must be less than HI"
    "bad_range|--for|thickness|--range|0.1|expected LO:HI")
  string(REPLACE "|" ";" parts "${row}")
  list(POP_FRONT parts name)
  list(POP_BACK parts message)
  list(JOIN parts "|" extra)
  tarvex_study_test(bad_solve_${name}
    "ARGS=solve|${tarvex_study_worked}|${extra}|--target-margin|0|-o|<work>/out"
    EXIT=2 "STDERR=${message}" QUIET=1 ABSENT=<work>/out)
endforeach()
tarvex_study_test(bad_solve_no_target
  "ARGS=solve|${tarvex_study_worked}|--for|thickness" EXIT=2
  "STDERR=solve needs --target-margin" QUIET=1)
# A table: one solution per case, with its identity; --case picks one.
tarvex_study_test(solve_table_csv
  "ARGS=solve|${PROJECT_SOURCE_DIR}/examples/load_cases.csv|--for|thickness|--target-margin|0|-f|csv"
  "STDOUT=^case,input,value,margin,[^\n]*\n1,thickness,0[.][0-9]+,[^\n]*\n2,thickness,")
tarvex_study_test(bad_sweep_table
  "ARGS=${PROJECT_SOURCE_DIR}/examples/load_cases.csv|--sweep|thickness=0.1:1:3"
  EXIT=2 "STDERR=a sweep takes one lug[;] this holds [0-9]+ cases: pick one with --case NAME" QUIET=1)

# --- sweep ---------------------------------------------------------------------
tarvex_study_test(sweep_csv
  "ARGS=${tarvex_study_worked}|--sweep|thickness=0.1:0.5:3"
  "STDOUT=^thickness,margin,status,governing,findings\n0\\.1,-0\\.671933231915876[0-9]*,checked,net_tension,thin_lug\n0\\.3,-0\\.0157996957476304[0-9]*,checked,net_tension,\n0\\.5,0\\.640333840420615[0-9]*,checked,net_tension,\n$")
tarvex_study_test(sweep_strict
  "ARGS=${tarvex_study_worked}|--sweep|thickness=0.1:0.5:3|--strict" EXIT=3
  "STDOUT=thin_lug")
tarvex_study_test(sweep_strict_clean
  "ARGS=${tarvex_study_worked}|--sweep|thickness=0.3:0.5:3|--strict" "STDOUT=^thickness,")
tarvex_study_test(sweep_plots
  "SHELL=bash '${tarvex_study_cases}' sweep_plots")
tarvex_study_test(bad_sweep_argument
  "ARGS=${tarvex_study_worked}|--sweep|thickness=0.1:1|-o|<work>/out" EXIT=2
  "STDERR=expected INPUT=LO:HI:N" QUIET=1 ABSENT=<work>/out)
tarvex_study_test(bad_sweep_same_input
  "ARGS=${tarvex_study_worked}|--sweep|thickness=0.1:1:3|--sweep|thickness=0.2:1:3"
  EXIT=2 "STDERR=the same input twice" QUIET=1)

# The grid is written a block at a time: a 2-D grid of more than one block
# is one valid JSON array, row for row as the CSV; a range one ulp wide
# plots (ticks counted in whole steps); a grid beyond the stated limit, or
# beyond the plot's, is a usage error before anything is swept.
tarvex_study_test(sweep_streamed "SHELL=bash '${tarvex_study_cases}' sweep_streamed")
tarvex_study_test(bad_sweep_too_large
  "ARGS=${tarvex_study_worked}|--sweep|thickness=0.1:1:100000|--sweep|hole_dia=0.5:1.2:100000|-o|<work>/out"
  EXIT=2 "STDERR=--sweep: the grid has 10000000000 points[;] at most 100000000 are swept\n"
  QUIET=1 ABSENT=<work>/out)
tarvex_study_test(bad_sweep_plot_too_large
  "ARGS=${tarvex_study_worked}|--sweep|thickness=0.1:1:2000|--sweep|hole_dia=0.5:1.2:1000|--svg|<work>/p.svg"
  EXIT=2 "STDERR=the grid has 2000000 points[;] at most 1000000 are swept with --svg"
  QUIET=1 ABSENT=<work>/p.svg)

# --- envelope ------------------------------------------------------------------
tarvex_study_test(envelope_million
  "SHELL=${tarvex_study_sanitized}bash '${tarvex_study_cases}' envelope_million")
tarvex_study_test(envelope_threads
  "SHELL=bash '${tarvex_study_cases}' envelope_threads")
tarvex_study_test(envelope_text
  "ARGS=${PROJECT_SOURCE_DIR}/examples/load_cases.csv|--envelope"
  "STDOUT=^tarvex-lug envelope: .*load_cases\\.csv, [0-9]+ cases on [0-9]+ lugs?, target margin 0\nworst lug first\n\nlug ftu=")
# --strict: a lug whose critical case warns or that has cases the method
# does not cover exits 3; a clean table exits 0. The text rounds to six
# significant figures.
tarvex_study_test(envelope_strict_clean
  "SHELL=printf 'ftu,fty,ductility_k1,ductility_k2,hole_dia,head_radius,thickness,load_axial_in,load_transverse_in\\n100,72,10000,0.03,1,1.2,0.5,20,8\\n' | \"$TOOL\" - --envelope --strict"
  "STDOUT=critical case 1: margin 0\\.958419, net tension governs")
tarvex_study_test(envelope_strict_compression
  "SHELL=printf 'ftu,fty,ductility_k1,ductility_k2,hole_dia,head_radius,thickness,load_axial_in,load_transverse_in\\n100,72,10000,0.03,1,1.2,0.5,20,8\\n100,72,10000,0.03,1,1.2,0.5,-20,8\\n' | \"$TOOL\" - --envelope --strict"
  EXIT=3 "STDOUT=1 not checked")
tarvex_study_test(envelope_compression_as_tension
  "SHELL=printf 'ftu,fty,ductility_k1,ductility_k2,hole_dia,head_radius,thickness,load_axial_in,load_transverse_in\\n100,72,10000,0.03,1,1.2,0.5,-30,8\\n' | \"$TOOL\" - --envelope --compression as_tension"
  "STDOUT=critical case 1: margin 0\\.392483, net tension governs\n  1 case, 0 below the target, 0 not checked")
tarvex_study_test(bad_envelope_column
  "SHELL=printf 'lug,case,thicknes\\nA,1,0.5\\n' | \"$TOOL\" - --envelope" EXIT=2
  "STDERR=column 3: unknown column \"thicknes\" \\(did you mean \"thickness\"\\?\\)" QUIET=1)
