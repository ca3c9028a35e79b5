#!/usr/bin/env python3
"""Writes a CSV table of load cases for the table-run benchmarks.

    python3 bench/make_table.py ROWS > table.csv

Every row is a realistic lug of the benchmarks' family: strengths, hole
offsets, flank angles, head radius and load angle vary from row to row, one
row in four gives its load by components. The numbers are written as a
spreadsheet would, with up to six significant digits. The same ROWS gives
the same table.
"""
import sys

COLUMNS = ("ftu,fty,ductility_k1,ductility_k2,hole_dia,head_radius,thickness,"
           "hole_offset_axial,hole_offset_lateral,side_angle_1,side_angle_2,"
           "margin_factor_1,margin_factor_2,load_mode,load_magnitude_in,"
           "load_angle_in,load_axial_in,load_transverse_in")


def row(i):
    u = (i % 997) / 997.0
    v = (i % 101) / 101.0
    w = (i % 13) / 13.0
    by_components = i % 4 == 3
    values = [100, 55 + 50 * u, 10000, 0.01 + 0.05 * w, 1, 0.9 + 0.6 * w, 0.5,
              -0.3 + 1.2 * v, 0.1 * (v - 0.5), -15 + 40 * u, 30 - 40 * v,
              1.15, 1.1]
    cells = ["%.6g" % x for x in values]
    if by_components:
        cells += ["1", "", "", "%.6g" % (20 * (1 - u)), "%.6g" % (20 * u)]
    else:
        cells += ["0", "22", "%.6g" % (5 + 80 * u), "", ""]
    return ",".join(cells)


def main():
    rows = int(sys.argv[1]) if len(sys.argv) > 1 else 1000000
    out = sys.stdout
    out.write(COLUMNS + "\n")
    for i in range(rows):
        out.write(row(i) + "\n")


if __name__ == "__main__":
    main()
