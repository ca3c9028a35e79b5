#!/usr/bin/env bash
# A table written as one file and as parts, side by side:
#
#   bash bench/split_run.sh BUILD_DIR [ROWS] [REPEATS] [PARTS]
#
# For CSV and JSON output (with the check's columns), the least wall time of
# REPEATS runs of: one job to one file (--jobs 1), all cores to one file
# (the default), and --split PARTS (default: the number of cores), each
# part by its own thread. Output with -o to OUT_DIR (default /dev/shm); the
# previous run's files are removed before each run, untimed.
set -euo pipefail
build=${1:?build directory}
rows=${2:-1000000}
repeats=${3:-3}
parts=${4:-$(nproc)}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tool=$build/tools/tarvex-lug
table=$(mktemp --suffix=.csv)
out=$(mktemp -d "${OUT_DIR:-/dev/shm}/tarvex-split.XXXXXX")
trap 'rm -rf "$table" "$out"' EXIT
python3 "$here/make_table.py" "$rows" > "$table"

best() {  # least wall time of $repeats runs of "$@", in seconds
  local least=""
  for _ in $(seq "$repeats"); do
    rm -f "$out"/*
    local start end
    start=$(date +%s%N)
    "$@" > /dev/null
    end=$(date +%s%N)
    local t=$(( end - start ))
    if [[ -z $least || $t -lt $least ]]; then least=$t; fi
  done
  awk -v ns="$least" 'BEGIN { printf "%.2f", ns / 1e9 }'
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg); $(nproc) cores; $rows rows; $parts parts"
for format in csv json; do
  one=$(best "$tool" "$table" -f "$format" --jobs 1 -o "$out/t.$format")
  all=$(best "$tool" "$table" -f "$format" -o "$out/t.$format")
  parted=$(best "$tool" "$table" -f "$format" --split "$parts" -o "$out/t.$format")
  awk -v f="$format" -v one="$one" -v all="$all" -v parted="$parted" -v p="$parts" 'BEGIN {
    printf "%s: one job %.2f s; all cores, one file %.2f s (%.1f x); --split %d %.2f s (%.1f x)\n",
      f, one, all, one / all, p, parted, one / parted }'
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
