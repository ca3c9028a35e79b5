"""Load cases analysed by Dask, partition by partition, with tarvex_lug.

    python3 examples/python/dask_table.py [cases] [partitions]

Generates a table of load cases around the worked lug (the load's
magnitude and angle and the yield strength vary), spreads it over a Dask
dataframe and analyses each partition with tarvex_lug.analyze_table on
Dask's local scheduler. The analysis is pure and stateless, so a partition
gives the same records wherever it runs; the script checks the result
against the same table analysed in this process, field by field, to the
bit.

On a cluster, connect a client first; the rest is unchanged:

    from dask.distributed import Client
    client = Client("tcp://scheduler:8786")   # every worker has tarvex_lug installed
    records = analyse(cases, partitions, threads=1)   # one thread per partition task

Each worker then analyses its partitions with the module's own threads
(threads=1 leaves the cores to Dask's worker threads).
"""

import os
import sys

# This folder also holds tarvex_lug.py, the example of binding the C
# interface through ctypes; the package meant here is the installed one.
_here = os.path.dirname(os.path.abspath(__file__))
sys.path[:] = [p for p in sys.path if os.path.abspath(p or os.curdir) != _here]

import dask.dataframe as dd  # noqa: E402
import numpy as np  # noqa: E402
import pandas as pd  # noqa: E402

import tarvex_lug  # noqa: E402

WORKED_LUG = dict(
    ftu=100.0, fty=72.0, ductility_k1=10000.0, ductility_k2=0.03,
    hole_dia=1.0, head_radius=1.2, thickness=0.5, hole_offset_axial=0.17,
    side_angle_1=10.0, side_angle_2=10.0, margin_factor_1=1.15, margin_factor_2=1.1)


def load_cases(count, seed=19):
    """`count` load cases of the worked lug: magnitude 5..40, angle 0..90
    degrees, fty 60..95."""
    rng = np.random.default_rng(seed)
    frame = pd.DataFrame({name: np.full(count, value) for name, value in WORKED_LUG.items()})
    frame["fty"] = rng.uniform(60, 95, count)
    frame["load_mode"] = np.zeros(count, dtype=np.int32)
    frame["load_magnitude_in"] = rng.uniform(5, 40, count)
    frame["load_angle_in"] = rng.uniform(0, 90, count)
    return frame


def analyse(cases, partitions, threads=None, scheduler=None):
    """The records of `cases`, analysed by Dask over `partitions`."""
    table = dd.from_pandas(cases, npartitions=partitions)
    meta = tarvex_lug.analyze_table(cases.iloc[:0])
    records = table.map_partitions(tarvex_lug.analyze_table, threads=threads, meta=meta)
    return records.compute(scheduler=scheduler)


def same_records(a, b):
    """Equal field by field: the bits of every double (any NaN equal to any
    other outside the echoed inputs), and the integers."""
    if list(a.columns) != list(b.columns) or not a.index.equals(b.index):
        return False
    for position, name in enumerate(a.columns):
        x, y = a[name].to_numpy(), b[name].to_numpy()
        if x.dtype.kind == "f":
            same = x.view(np.uint64) == y.view(np.uint64)
            if position >= 21:
                same |= np.isnan(x) & np.isnan(y)
        else:
            same = x == y
        if not same.all():
            return False
    return True


def main(count=200_000, partitions=16):
    cases = load_cases(count)
    by_dask = analyse(cases, partitions, scheduler="threads")
    in_process = tarvex_lug.analyze_table(cases)
    if not same_records(by_dask, in_process):
        print("Dask and in-process records differ", file=sys.stderr)
        return 1
    worst = by_dask["margin"].idxmin()
    print(f"{count} load cases in {partitions} partitions: the same records as in "
          f"process; least margin {by_dask['margin'][worst]:+.6f} in case {worst} "
          f"(load {cases['load_magnitude_in'][worst]:.3f} at "
          f"{cases['load_angle_in'][worst]:.2f} degrees)")
    return 0


if __name__ == "__main__":
    sys.exit(main(*(int(a) for a in sys.argv[1:3])))
