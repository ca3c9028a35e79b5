#!/usr/bin/env bash
# --split N: the parts concatenated in order are the file -o alone writes,
# for CSV, JSON and --raw; the manifest names every part with its first
# case, its number of cases (contiguous, adding up to the table), its size
# and its SHA-256. A bad row leaves no part and no manifest; an input that
# cannot be read again is refused.
#
#   split_test.sh <tool> <table.csv> <lugs.json> <bad table> <work dir>
set -euo pipefail
tool=$1 table=$2 lugs=$3 bad=$4 work=$5
rm -rf "$work"
mkdir -p "$work"

fail() {
  echo "$*" >&2
  exit 1
}

# <name> <input> <parts> <tool arguments...>
split_matches() {
  local name=$1 input=$2 n=$3
  shift 3
  local ext=${name##*.}
  "$tool" "$input" "$@" -o "$work/one_$name"
  "$tool" "$input" "$@" -o "$work/$name" --split "$n"
  local stem=$work/${name%.*}
  cat "$stem".part*."$ext" | cmp - "$work/one_$name" || fail "$name: the parts differ from the one file"
  local manifest=$stem.manifest.json
  local files
  files=$(grep -c '"file"' "$manifest")
  [[ $files == "$n" ]] || fail "$name: $files parts in the manifest, expected $n"
  local next=1
  while IFS= read -r line; do
    local file first cases bytes sha
    file=$(sed -E 's/.*"file": "([^"]+)".*/\1/' <<<"$line")
    first=$(sed -E 's/.*"first_case": ([0-9]+).*/\1/' <<<"$line")
    cases=$(sed -E 's/.*"cases": ([0-9]+).*/\1/' <<<"$line")
    bytes=$(sed -E 's/.*"bytes": ([0-9]+).*/\1/' <<<"$line")
    sha=$(sed -E 's/.*"sha256": "([0-9a-f]+)".*/\1/' <<<"$line")
    [[ $first == "$next" ]] || fail "$name: $file starts at case $first, expected $next"
    next=$((first + cases))
    [[ $(stat -c %s "$work/$file") == "$bytes" ]] || fail "$name: $file is not $bytes bytes"
    [[ $(sha256sum <"$work/$file" | cut -d' ' -f1) == "$sha" ]] || fail "$name: $file checksum"
  done < <(grep '"file"' "$manifest")
  local total
  total=$(sed -nE 's/^  "cases": ([0-9]+),/\1/p' "$manifest")
  [[ $((next - 1)) == "$total" ]] || fail "$name: the parts hold $((next - 1)) cases, the table $total"
}

split_matches table.csv "$table" 7
split_matches table.json "$table" 3 -f json
split_matches raw.csv "$table" 5 --raw
split_matches lugs.json "$lugs" 4
# More parts than cases: the later parts are empty, the whole still the same.
split_matches few.csv "$lugs" 9 -f csv

# A bad row: nothing written, no temporary file left.
if "$tool" "$bad" -o "$work/bad/out.csv" --split 3 2>"$work/bad.err"; then
  fail "a bad table was split"
fi
[[ ! -e "$work/bad" ]] || [[ -z "$(ls -A "$work/bad")" ]] || fail "a bad table left files"
mkdir -p "$work/bad"
if "$tool" "$bad" -o "$work/bad/out.csv" --split 3 2>"$work/bad.err"; then
  fail "a bad table was split"
fi
[[ -z "$(ls -A "$work/bad")" ]] || fail "a bad table left files: $(ls -A "$work/bad")"

# Standard input cannot be read again by each part.
if "$tool" - -o "$work/stdin.csv" --split 2 <"$table" 2>"$work/stdin.err"; then
  fail "standard input was split"
fi
grep -q "regular file" "$work/stdin.err" || fail "no reason given for refusing standard input"
echo "split: parts concatenated equal the one file, manifest checked"
