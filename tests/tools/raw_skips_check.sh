#!/usr/bin/env bash
# --raw writes the analysis record alone and so runs no check, unless
# --strict asks for the check's status or the text report shows it. The
# tool's calls of tarvex_lug_check are counted by a preloaded shim
# (check_calls.cpp); without --raw the same table counts one call a row,
# which shows the shim sees the calls it is meant to see.
#
#   raw_skips_check.sh <tool> <shim> <table> <work dir>
set -euo pipefail
tool=$1 shim=$2 table=$3 work=$4
rm -rf "$work"
mkdir -p "$work"
rows=$(($(wc -l <"$table") - 1))

calls() {  # <name> <tool arguments...>: the number of check calls of one run
  local name=$1
  shift
  # Status 3 is --strict finding a case to report.
  LD_PRELOAD=$shim TARVEX_CHECK_CALLS="$work/$name.calls" "$tool" "$@" >"$work/$name.out" ||
    [[ $? == 3 ]]
  cat "$work/$name.calls"
}

expect() {  # <what> <got> <wanted>
  if [[ "$2" != "$3" ]]; then
    echo "$1: $2 check calls, expected $3" >&2
    exit 1
  fi
}

expect "checked table" "$(calls checked "$table" --jobs 1)" "$rows"
expect "checked table, 4 jobs" "$(calls checked4 "$table" --jobs 4 -o "$work/checked4.csv")" "$rows"
expect "--raw CSV" "$(calls raw_csv --raw "$table")" 0
expect "--raw CSV, 4 jobs, -o" "$(calls raw_csv4 --raw --jobs 4 "$table" -o "$work/raw.csv")" 0
expect "--raw JSON" "$(calls raw_json --raw -f json "$table")" 0
expect "--raw --strict" "$(calls raw_strict --raw --strict "$table")" "$rows"
# The record alone is the same whether or not the check ran beside it.
cmp "$work/raw_csv.out" "$work/raw.csv"
cmp "$work/raw_csv.out" "$work/raw_strict.out"
echo "check calls: $rows without --raw, 0 with --raw, $rows with --raw --strict"
