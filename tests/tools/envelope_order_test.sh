#!/usr/bin/env bash
# The envelope converts and checks its rows in chunks on several threads: the
# error reported is still that of the first bad row in table order, a bad
# cell in one chunk before malformed CSV met while reading a later one, and a
# table of several chunks gives the critical case a row at a time gives.
#
#   envelope_order_test.sh <tool> <work dir>
set -euo pipefail
tool=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
table() {  # <rows>: two lugs, the heaviest case of each at row 7001 and 7002
  awk -v n="$1" 'BEGIN {
    print "lug,case,ftu,fty,ductility_k1,ductility_k2,hole_dia,head_radius,thickness,hole_offset_axial,side_angle_1,side_angle_2,load_axial_in,load_transverse_in";
    for (i = 1; i <= n; i++) {
      ax = 5 + (i * 7919) % 30; if (i == 7000 || i == 7001) ax = 40;
      printf "L%d,c%d,100,72,10000,0.03,1,1.2,0.5,0.17,10,10,%s,3\n", i % 2, i, ax
    }
  }'
}
table 12000 >"$work/good.csv"
"$tool" "$work/good.csv" --envelope -f csv >"$work/good.out"
grep -q '^L0,c7000,' "$work/good.out" && grep -q '^L1,c7001,' "$work/good.out" ||
  { echo "critical cases not found:"; cat "$work/good.out"; exit 1; } >&2

table 12000 | sed -e '5001s/,100,72,/,100,x72,/' -e '9001s/,100,/,"10"0,/' >"$work/bad.csv"
if "$tool" "$work/bad.csv" --envelope -f csv >/dev/null 2>"$work/bad.err"; then
  echo "a bad table was accepted" >&2
  exit 1
fi
grep -q 'row 5001, column 4 (fty): "x72" is not a number' "$work/bad.err" ||
  { echo "not the first bad row:"; cat "$work/bad.err"; exit 1; } >&2
echo "envelope: critical cases across chunks, first bad row first"
