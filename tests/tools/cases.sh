#!/usr/bin/env bash
# The cases of the tool's tests that need more than one command: each a
# function, run by run_tool.cmake (CASE=name) in the test's own directory,
# with TOOL, DATA, EXAMPLES and WORK in the environment. The function's exit
# status, stdout and stderr are what the test checks.
set -u

# Waits (up to 10 s) until the run of the tool has created its temporary
# file beside out.csv.
wait_for_temporary() {
  local i
  for i in $(seq 200); do
    ls .out.csv.tarvex-lug-tmp-* >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  echo "no temporary file appeared" >&2
  return 1
}

# A table read from a FIFO that the test writes: the header, and then the
# run waits for rows. Sets pid.
start_on_fifo() {
  mkfifo in
  "$TOOL" in -o out.csv &
  pid=$!
  exec 3>in
  head -1 "$EXAMPLES/load_cases.csv" >&3
  wait_for_temporary
}

# nohup: a hang-up ignored when the tool starts stays ignored.
ignored_hangup() {
  mkfifo in
  (trap '' HUP && exec "$TOOL" in -o out.txt) &
  pid=$!
  exec 3>in
  kill -HUP "$pid"
  cat "$EXAMPLES/worked_lug.json" >&3
  exec 3>&-
  wait "$pid" && grep -q 'Margin of safety' out.txt
}

# SIGTERM in the middle of a run: the temporary file goes with the tool.
term_cleans_up() {
  start_on_fifo || return 1
  exec 2>/dev/null  # the shell's own note on the killed job
  kill -TERM "$pid"
  wait "$pid"
}

# SIGKILL cannot be caught: the temporary file stays, named after its target
# and the tool, and no out.csv appears.
kill_names_temporary() {
  start_on_fifo || return 1
  exec 2>/dev/null
  kill -KILL "$pid"
  wait "$pid"
  ls -a
  rm .out.csv.tarvex-lug-tmp-??????
}

# A progress bar on a pseudo-terminal once the run takes more than half a
# second: here the output is a FIFO that is read only after a pause. The
# result is complete all the same.
progress_bar() {
  command -v script >/dev/null || { echo "skipped: no script"; return 0; }
  mkfifo o
  { exec 4<o && sleep 1 && cat <&4 >out.csv; } &
  script -qec "$TOOL $WORK/../batch_generate/generated.csv --jobs 2 -o $WORK/o" /dev/null \
    >tty.txt || return 1
  wait
  cmp out.csv "$WORK/../batch_csv_to_csv_1_job/out.csv" && cat tty.txt
}

# Output to a FIFO is written into it, and the FIFO stays.
output_fifo() {
  mkfifo f
  cat f >got.txt &
  "$TOOL" "$EXAMPLES/worked_lug.json" -o f || return
  wait
  test -p f && grep -q 'Margin of safety' got.txt
}

# The example table 70 times over (1050 cases): each chunk's text is larger
# than the output's buffer.
long_table() {
  head -1 "$EXAMPLES/load_cases.csv" >long.csv
  local i
  for i in $(seq 70); do tail -n +2 "$EXAMPLES/load_cases.csv"; done >>long.csv
}

output_long_table() {
  long_table
  local f
  for f in csv json; do
    "$TOOL" -f $f --jobs 1 long.csv -o one.$f || return
    "$TOOL" -f $f --jobs 5 long.csv -o five.$f || return
    "$TOOL" -f $f long.csv | cat >pipe.$f || return
    test "$(stat -c %s one.$f)" -gt 500000 || return
    cmp one.$f five.$f && cmp one.$f pipe.$f || return
  done
}

output_long_table_full() {
  long_table
  "$TOOL" -f json long.csv -o /dev/full
}

# An input from a FIFO, read once.
input_fifo() {
  mkfifo in
  cat "$EXAMPLES/load_cases.csv" >in &
  "$TOOL" in -o out.csv
}

# Hostile names and numbers, written by the shell.
control_characters() {
  printf 'ftu,\033]0;TITLE\007x\n1,2\n' | "$TOOL" - -o out
}
huge_column_name() {
  { printf 'ftu,' && head -c 1000000 /dev/zero | tr '\0' x && printf '\n1,2\n'; } |
    "$TOOL" - -o out
}
huge_number() {
  { printf '{"ftu": 1' && head -c 1000000 /dev/zero | tr '\0' 0 && printf '}'; } |
    "$TOOL" - -o out
}
json_byte_order_mark() {
  { printf '\357\273\277' && cat "$EXAMPLES/worked_lug.json"; } | "$TOOL" -
}


# One table of 40 cases on three lugs, with lug, case and part columns, the
# straight-lug form, a units column, cells with their own units and empty
# cells, run unchanged through every command: the plain run (CSV and JSON
# keep the case names, with the same margins), the envelope (each lug's
# critical case is its least margin), the report directory from the file and
# from a pipe (the same cases), and solve (one solution per case; --case for
# one).
one_table_everywhere() {
  {
    echo "lug,case,part,units,ftu,fty,ductility_k1,ductility_k2,hole_dia,width,edge_distance,thickness,side_angle_1,margin_factor_1,load_axial_in,load_transverse_in"
    for i in $(seq 40); do
      l=$((i % 3)); t=$(echo "0.35 0.5 0.8" | cut -d' ' -f$((l + 1)))
      mf=""; [ $((i % 4)) -eq 0 ] && mf=1.15
      echo "L$l,case $i,P-$l,in-kip-ksi,100 ksi,72,10000,0.03,25.4 mm,2.4,1.5,$t,,$mf,$((5 + i % 17)) kip,$((i % 9 - 4))"
    done
  } > t.csv
  "$TOOL" t.csv -f csv -o plain.csv || return 1
  "$TOOL" t.csv -f json -o plain.json || return 1
  col=$(head -1 plain.csv | tr ',' '\n' | grep -nx margin | cut -d: -f1)
  awk -F, -v c="$col" 'NR > 1 { print $1 "," $c }' plain.csv > csv_margins
  # Each row in its own units (here all alike), which the units column says.
  head -1 plain.csv | grep -q '^case,lug,part,units,ftu,' && sed -n 2p plain.csv | grep -q '^case 1,L1,P-1,in-kip-ksi,100,' ||
    { echo "the CSV rows lack their identity or units"; head -2 plain.csv | cut -c1-80; return 1; }
  [ "$(wc -l < csv_margins)" -eq 40 ] && head -1 csv_margins | grep -q '^case 1,' ||
    { echo "the CSV rows lack their case names"; return 1; }
  python3 -c 'import json, sys
for row in json.load(open("plain.json")):
    print("%s,%r" % (row["case"], row["margin"]))' > json_margins || return 1
  # Python writes the shortest repr, as the tool does.
  diff csv_margins json_margins || { echo "CSV and JSON margins differ"; return 1; }
  "$TOOL" t.csv --envelope -f csv -o envelope.csv || return 1
  for l in L0 L1 L2; do
    least=$(awk -F, -v c="$col" -v l="$l" 'NR > 1 && $2 == l { print $c "," $1 }' plain.csv |
            sort -g | head -1)
    grep -q "^$l,${least#*,},${least%%,*}," envelope.csv ||
      { echo "envelope of $l: expected $least"; cat envelope.csv; return 1; }
  done
  "$TOOL" t.csv --report-dir rd || return 1
  cat t.csv | "$TOOL" - --report-dir rd2 || return 1
  [ "$(ls rd | wc -l)" -eq 41 ] && [ "$(ls rd2 | wc -l)" -eq 41 ] ||
    { echo "the report directories differ: $(ls rd | wc -l) and $(ls rd2 | wc -l) files"; return 1; }
  [ "$(grep -o 'SHA-256[^<]*<[^>]*>[0-9a-f]*' rd/index.html)" = "$(grep -o 'SHA-256[^<]*<[^>]*>[0-9a-f]*' rd2/index.html)" ] ||
    { echo "the report directories give different digests"; return 1; }
  "$TOOL" solve t.csv --for load_axial_in --target-margin 0 -f csv -o solve.csv || return 1
  [ "$(wc -l < solve.csv)" -eq 41 ] && sed -n 2p solve.csv | grep -q '^case 1,L1,P-1,load_axial_in,[0-9.]*,' &&
    head -1 solve.csv | grep -q ',unit,units$' && sed -n 2p solve.csv | grep -q ',kip,in-kip-ksi$' ||
    { echo "solve does not answer every case in kip"; head -3 solve.csv; return 1; }
  "$TOOL" solve t.csv --case "case 7" --for load_axial_in --target-margin 0 -f json -o one.json || return 1
  python3 -c 'import json; r = json.load(open("one.json")); assert r["status"] == "solved" and r["unit"] == "kip", r'
}

# --report-dir from a pipe reads the whole table, far beyond the first
# block: the same pages as from the file, and the digest of all its bytes.
report_dir_pipe() {
  { head -1 "$EXAMPLES/load_cases.csv"
    for i in $(seq 100); do sed -n 2p "$EXAMPLES/load_cases.csv"; done; } > t.csv
  cat t.csv | "$TOOL" - --report-dir piped || return 1
  "$TOOL" t.csv --report-dir filed || return 1
  [ "$(ls piped | wc -l)" -eq 101 ] && [ "$(ls filed | wc -l)" -eq 101 ] ||
    { echo "pages: $(ls piped | wc -l) from the pipe, $(ls filed | wc -l) from the file"; return 1; }
  grep -q "$(sha256sum t.csv | cut -d' ' -f1)" piped/index.html ||
    { echo "the digest is not that of the whole input"; return 1; }
}

"$@"
