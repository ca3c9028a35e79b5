"""Analyses per second through tarvex_lug: a Python loop of scalar calls,
the vectorised call (the check, and raw=True the analysis alone) on one
core and on all cores, and the library's own batch entries
(tarvex_lug_check_batch, tarvex_lug_analyze_batch: one thread, inputs
already packed, results into memory already touched) as the floor; and
the check with only margin and status kept, into the caller's arrays
(out=).

    PYTHONPATH=build/python python3 python/bench/benchmark.py [cases [rounds]]

The lugs are those of the C++ benchmark's batch (bench/lug_bench.cpp):
around the worked lug, with fty, the hole offset, the flank angles and the
load angle varying from case to case. Each figure is the best of several
rounds in which the calls take turns.
"""

import ctypes
import sys
import time

import numpy as np

import tarvex_lug
from tarvex_lug import _core


def lugs(count):
    i = np.arange(count)
    u = (i % 997) / 997.0
    v = (i % 101) / 101.0
    return dict(ftu=100.0, fty=55.0 + 50.0 * u, ductility_k1=10000.0, ductility_k2=0.03,
                hole_dia=1.0, head_radius=1.2, thickness=0.5,
                hole_offset_axial=-0.3 + 1.2 * v, hole_offset_lateral=0.05,
                side_angle_1=-15.0 + 40.0 * u, side_angle_2=30.0 - 40.0 * v,
                margin_factor_1=1.15, margin_factor_2=1.1, load_mode=0,
                load_magnitude_in=22.0, load_angle_in=5.0 + 80.0 * u)


def best(runs, repeats):
    """The least time of each run over `repeats` rounds; the runs take turns,
    so that load from elsewhere on the machine falls on all of them alike."""
    times = [[] for _ in runs]
    for _ in range(repeats):
        for run, spent in zip(runs, times):
            start = time.perf_counter()
            run()
            spent.append(time.perf_counter() - start)
    return [min(spent) for spent in times]


def loaded_library():
    with open("/proc/self/maps") as maps:
        paths = {line.split()[-1] for line in maps if "libtarvex_lug.so" in line}
    return next(iter(paths), None)


def packed(cases, count):
    size, fields = _core.INPUT_LAYOUT
    dtype = np.dtype({"names": [f[0] for f in fields], "formats": [f[1] for f in fields],
                      "offsets": [f[2] for f in fields], "itemsize": size})
    inputs = np.zeros(count, dtype)
    for name, value in tarvex_lug.DEFAULTS.items():
        inputs[name] = value
    for name, value in cases.items():
        inputs[name] = value
    return inputs


def main(count=100_000, repeats=9):
    cases = lugs(count)
    rows = []

    loop_count = min(count, 20_000)
    one = [{k: (v[j] if isinstance(v, np.ndarray) else v) for k, v in cases.items()}
           for j in range(loop_count)]

    def loop():
        for inputs in one:
            tarvex_lug.analyze(**inputs)

    runs = [("Python loop of scalar analyze()", loop_count, loop)]
    for threads in (1, tarvex_lug.cores()):
        runs.append((f"vectorised analyze(), {threads} thread{'s' * (threads > 1)}", count,
                     lambda threads=threads: tarvex_lug.analyze(threads=threads, **cases)))
    runs.append(("vectorised analyze(raw=True), 1 thread", count,
                 lambda: tarvex_lug.analyze(threads=1, raw=True, **cases)))
    margin = np.empty(count)
    status = np.empty(count, np.int32)
    runs.append(("analyze(out={margin, status}), 1 thread", count,
                 lambda: tarvex_lug.analyze(threads=1, out={"margin": margin, "status": status},
                                            **cases)))

    library = loaded_library()
    if library:
        lib = ctypes.CDLL(library)
        inputs = packed(cases, count)
        for entry, dtype, name in (
                (lib.tarvex_lug_check_batch, tarvex_lug.CHECK_DTYPE, "C check batch"),
                (lib.tarvex_lug_analyze_batch, tarvex_lug.RECORD_DTYPE, "C analyze batch")):
            entry.restype = ctypes.c_size_t
            results = np.empty(count, dtype)

            def batch(entry=entry, results=results):
                entry(ctypes.c_void_p(inputs.ctypes.data), ctypes.c_void_p(results.ctypes.data),
                      ctypes.c_size_t(count))

            runs.append((f"{name}, 1 thread (floor)", count, batch))

    times = best([run for _, _, run in runs], repeats)
    rows = [(name, n / t) for (name, n, _), t in zip(runs, times)]
    loop_rate = rows[0][1]
    print(f"{count} lugs; {tarvex_lug.cores()} cores\n")
    print(f"| {'call':<40} | analyses/s | ns each | vs Python loop |")
    print(f"|{'-' * 42}|-----------:|--------:|---------------:|")
    for name, rate in rows:
        print(f"| {name:<40} | {rate:10.3g} | {1e9 / rate:7.0f} | {rate / loop_rate:13.0f}x |")
    if library:
        rate = dict(rows)
        check = rate["C check batch, 1 thread (floor)"]
        print(f"\nvectorised on 1 thread / C batch, per analysis: checked "
              f"{check / rate['vectorised analyze(), 1 thread']:.2f}x, margin and status "
              f"into the caller's arrays "
              f"{check / rate['analyze(out={margin, status}), 1 thread']:.2f}x, raw "
              f"{rate['C analyze batch, 1 thread (floor)'] / rate['vectorised analyze(raw=True), 1 thread']:.2f}x "
              f"the time")

if __name__ == "__main__":
    sys.exit(main(*(int(a) for a in sys.argv[1:3])))
