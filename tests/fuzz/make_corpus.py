#!/usr/bin/env python3
"""Writes the fuzzer's seed corpus: a few lugs as the raw bytes the fuzz
target reads (17 doubles, int32 load_mode, 7 doubles, int32 geometry_mode,
int32 k_override_mode, 11 doubles; little-endian)."""
import math
import pathlib
import struct

LAYOUT = "<17di7dii11d"

WORKED = dict(
    head=[100, 72, 10000, 0.03, 1, 1, 1, 1, 1, 1.2, 0.5, 0.17, 0, 10, 10, 1.15, 1.1],
    load_mode=1, load=[0, 0, 20, 8], pct=[0, 0, 0],
    geometry_mode=0, k_override_mode=0, user=[0] * 8, overrides=[0, 0, 0])


def pack(lug):
    return struct.pack(LAYOUT, *lug["head"], lug["load_mode"], *lug["load"],
                       *lug["pct"], lug["geometry_mode"],
                       lug["k_override_mode"], *lug["user"], *lug["overrides"])


def variant(**changes):
    lug = {k: (list(v) if isinstance(v, list) else v) for k, v in WORKED.items()}
    for key, value in changes.items():
        lug[key] = value
    return lug


SEEDS = {
    "worked_lug": WORKED,
    "polar_load_offset_hole": variant(
        head=[100, 90, 10000, 0.05, 1, 1, 1, 1, 1, 1.2, 0.4, 0.1, 0.15, 10, -20, 1, 1],
        load_mode=0, load=[30, 35, 0, 0], pct=[-5, 3, 7]),
    "caller_sections_and_overrides": variant(
        geometry_mode=1, k_override_mode=1,
        user=[0.5, 0.6, 0.5, 0.4, 0.6, 0.45, 0.95, 2], overrides=[1.2, 0.9, 0.8]),
    "non_finite": variant(
        head=[math.nan, math.inf, 0, -0.0, 1, 1, 1, 1, 0, -1.2, math.inf, -0.3,
              math.nan, -90, 90, 1, -1],
        load_mode=7, load=[math.inf, math.nan, -math.inf, 0]),
}

if __name__ == "__main__":
    out = pathlib.Path(__file__).with_name("corpus")
    out.mkdir(exist_ok=True)
    for name, lug in SEEDS.items():
        (out / name).write_bytes(pack(lug))
