#!/usr/bin/env bash
# The table run side by side with its floor, on one table of ROWS load cases:
#
#   bash bench/table_run.sh BUILD_DIR [ROWS] [REPEATS]
#
# For each of the floor program, the tool on one job and the tool on all
# cores (CSV and JSON output, with the check's columns and with --raw, the
# record alone as the floor writes it), the least wall time of REPEATS runs, output
# to /dev/null (the tool's -o would add its fsync of the finished file). The
# machine's load average is printed first and last: the figures mean little
# on a machine busy with other work.
set -euo pipefail
build=${1:?build directory}
rows=${2:-1000000}
repeats=${3:-5}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
table=$(mktemp --suffix=.csv)
trap 'rm -f "$table"' EXIT
python3 "$here/make_table.py" "$rows" > "$table"

best() {  # least wall time of $repeats runs of "$@", in seconds
  local least=""
  for _ in $(seq "$repeats"); do
    local start end
    start=$(date +%s%N)
    "$@" > /dev/null
    end=$(date +%s%N)
    local t=$(( end - start ))
    if [[ -z $least || $t -lt $least ]]; then least=$t; fi
  done
  awk -v ns="$least" 'BEGIN { printf "%.2f", ns / 1e9 }'
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg); $(nproc) cores; $rows rows"
floor=$(best "$build/bench/tarvex_table_floor" "$table" /dev/null)
csv1=$(best "$build/tools/tarvex-lug" --jobs 1 --no-progress "$table")
csvn=$(best "$build/tools/tarvex-lug" --no-progress "$table")
json1=$(best "$build/tools/tarvex-lug" --jobs 1 --no-progress -f json "$table")
jsonn=$(best "$build/tools/tarvex-lug" --no-progress -f json "$table")
raw1=$(best "$build/tools/tarvex-lug" --raw --jobs 1 --no-progress "$table")
rawn=$(best "$build/tools/tarvex-lug" --raw --no-progress "$table")
rawj1=$(best "$build/tools/tarvex-lug" --raw --jobs 1 --no-progress -f json "$table")
rawjn=$(best "$build/tools/tarvex-lug" --raw --no-progress -f json "$table")
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "floor (read, from_chars, analysis, to_chars): $floor s"
echo "csv  one job $csv1 s ($(ratio "$csv1" "$floor") x floor), all cores $csvn s ($(ratio "$csv1" "$csvn") x faster)"
echo "json one job $json1 s ($(ratio "$json1" "$floor") x floor), all cores $jsonn s ($(ratio "$json1" "$jsonn") x faster)"
echo "csv  --raw one job $raw1 s ($(ratio "$raw1" "$floor") x floor), all cores $rawn s ($(ratio "$raw1" "$rawn") x faster)"
echo "json --raw one job $rawj1 s ($(ratio "$rawj1" "$floor") x floor), all cores $rawjn s ($(ratio "$rawj1" "$rawjn") x faster)"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
