#!/usr/bin/env bash
# The study tests of the tool that need more than one command: each a
# function, run in the test's own directory with TOOL, DATA, EXAMPLES and
# WORK in the environment (and SANITIZED=1 in a sanitizer build). The
# function's exit status, stdout and stderr are what the test checks.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# A table of N cases on three lugs (L0 t = 0.5, L1 t = 0.35, L2 t = 0.8);
# in each lug one planted case at 70 % of the table loads it more than any
# other (46 axial, 21 transverse against at most 44 and 20), and every
# 100003rd case is compressive (outside the method).
generate() {
  awk -v n="$1" 'BEGIN {
    print "lug,case,ftu,fty,ductility_k1,ductility_k2,hole_dia,head_radius,thickness,hole_offset_axial,side_angle_1,side_angle_2,load_axial_in,load_transverse_in";
    p = int(n * 0.7);
    for (i = 1; i <= n; i++) {
      l = i % 3; t = (l == 0 ? 0.5 : (l == 1 ? 0.35 : 0.8));
      ax = 5 + (i * 7919) % 40; tr = ((i * 104729) % 41) - 20;
      if (i >= p && i <= p + 2) { ax = 46; tr = 21 }
      if (i % 100003 == 0) ax = -3;
      printf "L%d,c%d,100,72,10000,0.03,1,1.2,%s,0.17,10,10,%s,%s\n", l, i, t, ax, tr
    }
  }'
}

# A million rows from a pipe: the planted case is critical in each lug, worst
# lug first, the compressive cases counted as not checked; outside a
# sanitizer build the run fits in 60 MB of address space, far less than the
# table, so nothing grows with the rows.
envelope_million() {
  if [ -z "${SANITIZED:-}" ]; then ulimit -v 60000; fi
  generate 1000000 | "$TOOL" - --envelope -f csv > out.csv || return 1
  cat > expected.csv <<'END'
lug,critical_case,margin,governing,cases,below_target,not_checked
L1,c700000,
L0,c700002,
L2,c700001,
END
  cut -d, -f1-2 out.csv | sed '2,$s/$/,/' | diff <(cut -d, -f1-2 expected.csv | sed '2,$s/$/,/') - || return 1
  # Three lugs of 333334, 333333, 333333 cases, 9 compressive cases in all.
  awk -F, 'NR > 1 { cases += $5; nc += $7 } END { exit !(cases == 1000000 && nc == 9) }' out.csv
}

# The envelope on many threads is the envelope on one, byte for byte, and
# a bad case deep in the table is the one named either way.
envelope_threads() {
  generate 20000 > table.csv
  "$TOOL" table.csv --envelope -f csv -j 1 > one.csv || return 1
  "$TOOL" table.csv --envelope -f csv -j 7 > seven.csv || return 1
  cmp one.csv seven.csv || return 1
  awk -F, 'NR == 12345 { $3 = "abc" } NR == 17000 { $3 = "xyz" } 1' OFS=, table.csv > bad.csv
  "$TOOL" bad.csv --envelope -j 1 2> one.err && return 1
  "$TOOL" bad.csv --envelope -j 7 2> seven.err && return 1
  cmp one.err seven.err && grep -q 'row 12345' seven.err
}

# The SVG plots: complete XML with the target line, a marker per mode seen
# and the solution; the 2-D map with its contour.
sweep_plots() {
  "$TOOL" "$EXAMPLES/worked_lug.json" --sweep hole_dia=0.1:2.4:47 --svg one.svg -o one.csv || return 1
  "$TOOL" "$EXAMPLES/worked_lug.json" --sweep thickness=0.1:1:19 \
    --sweep load_transverse_in=-40:40:17 --target-margin 0.2 --svg two.svg -o two.json || return 1
  for f in one.svg two.svg; do
    tail -1 "$f" | grep -q '^</svg>$' || { echo "$f is not complete"; return 1; }
    if command -v python3 >/dev/null; then
      python3 -c 'import sys, xml.etree.ElementTree as e; e.parse(sys.argv[1])' "$f" || return 1
    fi
  done
  grep -q 'class="target"' one.svg && grep -q 'hole_dia = 0.345148' one.svg &&
    grep -q 'crosses the target 2 times' one.svg && grep -q 'not checked' one.svg &&
    grep -q 'hole_dia (length)' one.svg || { echo "one.svg lacks a part"; return 1; }
  grep -q 'stroke="#111" stroke-width="2.2"' two.svg && grep -q 'MS = 0.2' two.svg &&
    grep -q 'load_transverse_in (load)' two.svg || { echo "two.svg lacks a part"; return 1; }
  # 47 rows and a header; 19 x 17 points in JSON.
  [ "$(wc -l < one.csv)" -eq 48 ] && [ "$(grep -c '"margin"' two.json)" -eq 323 ]
}

sweep_streamed() {
  "$TOOL" "$EXAMPLES/worked_lug.json" --sweep thickness=0.1:1:200 \
    --sweep hole_dia=0.5:1.2:100 -o grid.json || return 1
  "$TOOL" "$EXAMPLES/worked_lug.json" --sweep thickness=0.1:1:200 \
    --sweep hole_dia=0.5:1.2:100 -o grid.csv || return 1
  python3 - <<'PY' || return 1
import csv, json
rows = json.load(open("grid.json"))
table = list(csv.DictReader(open("grid.csv")))
assert len(rows) == len(table) == 20000, (len(rows), len(table))
for r, t in zip(rows, table):
    assert float(t["thickness"]) == r["thickness"] and float(t["hole_dia"]) == r["hole_dia"]
PY
  timeout 60 "$TOOL" "$EXAMPLES/worked_lug.json" --sweep thickness=0.5:0.5000000000000001:3 \
    --svg one.svg -o one.csv || return 1
  timeout 60 "$TOOL" "$EXAMPLES/worked_lug.json" --sweep thickness=0.5:0.5000000000000001:3 \
    --sweep hole_dia=1:1.0000000000000002:3 --svg two.svg -o two.csv || return 1
  for f in one.svg two.svg; do
    python3 -c 'import sys, xml.etree.ElementTree as e; e.parse(sys.argv[1])' "$f" || return 1
  done
}

"$@"
