#!/usr/bin/env bash
# The table run side by side with its floor, on one table of ROWS load cases:
#
#   bash bench/table_run.sh BUILD_DIR [ROWS] [REPEATS]
#
# For each of the floor programs (CSV, and JSON as the tool's --raw -f json
# writes it) and the tool on one job and on all cores (CSV and JSON output,
# with the check's columns and with --raw, the record alone as the floor
# writes it), the least wall time of REPEATS runs. CSV runs are compared with
# the CSV floor and JSON runs with the JSON floor; the speed-up of all cores
# over one job is printed beside them.
# The output goes with -o to a file in OUT_DIR (default /dev/shm, where the
# tool's sync of the finished file costs nothing, as the table is checked
# while written to a file that appears only once complete), and, for the
# tool, also to standard output (/dev/null), where the table is checked in a
# pass of its own first. The machine's load average is printed first and
# last: the figures mean little on a machine busy with other work.
#
# With BEFORE set to another build of the tool (BEFORE=/path/to/tarvex-lug),
# that tool runs too, each of its runs just before the same runs of this
# build's, so that both meet much the same load and compare side by side.
set -euo pipefail
build=${1:?build directory}
rows=${2:-1000000}
repeats=${3:-5}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
table=$(mktemp --suffix=.csv)
out=$(mktemp -d "${OUT_DIR:-/dev/shm}/tarvex-table.XXXXXX")
trap 'rm -rf "$table" "$out"' EXIT
python3 "$here/make_table.py" "$rows" > "$table"

# Least wall time of $repeats runs of "$@", in seconds. The output file $1
# ("-" for none) is removed before each run, untimed: on tmpfs, freeing the
# pages of the previous run's result takes 0.15 s for the CSV table and 0.4 s
# for the JSON one, on whichever run overwrites it, and that is no part of
# the table run.
best() {
  local least="" output=$1
  shift
  for _ in $(seq "$repeats"); do
    local start end
    if [[ $output != - ]]; then rm -f "$output"; fi
    start=$(date +%s%N)
    "$@" > /dev/null
    end=$(date +%s%N)
    local t=$(( end - start ))
    if [[ -z $least || $t -lt $least ]]; then least=$t; fi
  done
  awk -v ns="$least" 'BEGIN { printf "%.2f", ns / 1e9 }'
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg); $(nproc) cores; $rows rows"
floor_csv=$(best "$out/floor.csv" "$build/bench/tarvex_table_floor" "$table" "$out/floor.csv")
floor_json=$(best "$out/floor.json" "$build/bench/tarvex_table_floor" --json "$table" \
  "$out/floor.json")
rm -f "$out/floor.csv" "$out/floor.json"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "floor (read, from_chars, analysis, the tool's number writer): CSV $floor_csv s, JSON $floor_json s"
tools=("$build/tools/tarvex-lug")
labels=("")
if [[ -n ${BEFORE:-} ]]; then
  tools=("$BEFORE" "${tools[@]}")
  labels=("before " "after  ")
fi
for args in "-f csv" "-f json" "--raw -f csv" "--raw -f json"; do
  if [[ $args == *json* ]]; then floor=$floor_json; else floor=$floor_csv; fi
  for i in "${!tools[@]}"; do
    tool=${tools[$i]}
    # shellcheck disable=SC2086
    one=$(best "$out/tool" "$tool" $args --jobs 1 --no-progress "$table" -o "$out/tool")
    # shellcheck disable=SC2086
    all=$(best "$out/tool" "$tool" $args --no-progress "$table" -o "$out/tool")
    # shellcheck disable=SC2086
    one_stdout=$(best - "$tool" $args --jobs 1 --no-progress "$table")
    # shellcheck disable=SC2086
    all_stdout=$(best - "$tool" $args --no-progress "$table")
    printf '%s%-13s -o file: one job %s s (%s x floor), all cores %s s (%s x faster);' \
      "${labels[$i]}" "$args" "$one" "$(ratio "$one" "$floor")" "$all" "$(ratio "$one" "$all")"
    printf ' stdout: %s s (%s x floor), %s s\n' "$one_stdout" \
      "$(ratio "$one_stdout" "$floor")" "$all_stdout"
  done
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
