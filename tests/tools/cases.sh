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

"$@"
