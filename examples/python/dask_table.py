"""Load cases analysed by Dask, partition by partition, with tarvex_lug.

    python3 examples/python/dask_table.py [cases] [partitions]
    python3 examples/python/dask_table.py --cluster WORKERS [cases] [partitions] [out dir]

Generates a table of load cases around the worked lug (the load's
magnitude and angle and the yield strength vary), spreads it over a Dask
dataframe and analyses each partition with tarvex_lug.analyze_table on
Dask's local scheduler. The analysis is pure and stateless, so a partition
gives the same records wherever it runs; the script checks the result
against the same table analysed in this process, field by field, to the
bit.

With --cluster it starts a LocalCluster of WORKERS worker processes (one
thread each; python3-distributed) and shows the two ways to keep whole
frames away from the client, which the client would otherwise gather and
hold:

- the least margin of each lug, reduced in the workers: each partition
  keeps only the margin of its cases (fields=["margin"], 8 bytes a case)
  and its least per lug, and only one row per lug reaches the client;
- every record written by the workers themselves, one file per partition
  under the out dir: Parquet where pyarrow or fastparquet is installed,
  else CSV (Debian 12 packages no Parquet engine).

Either runs on a real cluster unchanged: connect a Client to its scheduler
instead of starting a LocalCluster; every worker needs tarvex_lug
installed (docs/cluster.md).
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


def lug_cases(count, lugs, seed=23):
    """`count` load cases spread over `lugs` lugs (the lug column says
    which): each lug its own fty and hole offset, each case its own load."""
    rng = np.random.default_rng(seed)
    lug = rng.integers(0, lugs, count)
    frame = load_cases(count, seed)
    frame["fty"] = np.linspace(60, 95, lugs)[lug]
    frame["hole_offset_axial"] = np.linspace(-0.1, 0.4, lugs)[lug]
    frame.insert(0, "lug", lug)
    return frame


def least_margin(partition):
    """The least margin of each lug among the cases of one partition, from
    the margin alone (no other field is kept)."""
    inputs = {name: partition[name].to_numpy() for name in partition.columns if name != "lug"}
    margin = tarvex_lug.analyze(threads=1, fields=["margin"], **inputs)["margin"]
    frame = pd.DataFrame({"lug": partition["lug"].to_numpy(), "margin": margin})
    return frame.groupby("lug", sort=False)["margin"].min().reset_index()


def least_margin_per_lug(cases, partitions):
    """The least margin of every lug, reduced in the workers: only one row
    per lug and partition leaves a worker, one row per lug the reduction."""
    table = dd.from_pandas(cases, npartitions=partitions)
    meta = pd.DataFrame({"lug": pd.Series(dtype=cases["lug"].dtype),
                         "margin": pd.Series(dtype=np.float64)})
    least = table.map_partitions(least_margin, meta=meta)
    return least.groupby("lug")["margin"].min().compute().sort_index()


def parquet_engine():
    """The Parquet engine pandas can use here, or None."""
    for module in ("pyarrow", "fastparquet"):
        try:
            __import__(module)
            return module
        except ImportError:
            pass
    return None


def write_records(cases, partitions, directory):
    """Every record written by the workers, one file per partition under
    `directory`: nothing but the file names comes back. Returns the files
    and the format."""
    table = dd.from_pandas(cases.drop(columns="lug"), npartitions=partitions)
    records = table.map_partitions(tarvex_lug.analyze_table, threads=1,
                                   meta=tarvex_lug.analyze_table(cases.drop(columns="lug").iloc[:0]))
    if parquet_engine():
        records.to_parquet(directory, engine=parquet_engine(), write_index=True)
        return sorted(os.path.join(directory, f) for f in os.listdir(directory)
                      if f.endswith(".parquet")), "parquet"
    return records.to_csv(os.path.join(directory, "part-*.csv")), "csv"


def on_cluster(workers, count, partitions, directory):
    """Both patterns on a LocalCluster of worker processes."""
    from dask.distributed import Client, LocalCluster
    lugs = max(1, count // 1000)
    cases = lug_cases(count, lugs)
    with LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                      dashboard_address=None) as cluster, Client(cluster):
        least = least_margin_per_lug(cases, partitions)
        files, kind = write_records(cases, partitions, directory)
    # The same reductions in this process, to the bit.
    whole = tarvex_lug.analyze_table(cases.drop(columns="lug"))
    expected = whole["margin"].groupby(cases["lug"]).min().sort_index()
    if not (least.index.equals(expected.index)
            and (least.to_numpy().view(np.uint64) == expected.to_numpy().view(np.uint64)).all()):
        print("the least margins of the workers differ from the in-process ones",
              file=sys.stderr)
        return 1
    if kind == "parquet":
        back = pd.concat(pd.read_parquet(f) for f in files)
    else:
        back = pd.concat(pd.read_csv(f, index_col=0, float_precision="round_trip")
                         for f in files)
    margin, wanted = back["margin"].to_numpy(), whole["margin"].to_numpy()
    same = (margin.view(np.uint64) == wanted.view(np.uint64)) | (np.isnan(margin)
                                                               & np.isnan(wanted))
    if len(back) != count or not same.all():
        print("the records the workers wrote differ from the in-process ones", file=sys.stderr)
        return 1
    print(f"{count} load cases of {lugs} lugs on {workers} worker processes: least margin "
          f"per lug reduced in the workers, {least.min():+.6f} the least; every record "
          f"written by the workers to {len(files)} {kind} files, read back the same")
    return 0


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
    if sys.argv[1:2] == ["--cluster"]:
        import tempfile
        args = sys.argv[2:]
        workers = int(args[0]) if args else 2
        count = int(args[1]) if len(args) > 1 else 200_000
        partitions = int(args[2]) if len(args) > 2 else 16
        if len(args) > 3:
            sys.exit(on_cluster(workers, count, partitions, args[3]))
        with tempfile.TemporaryDirectory() as directory:
            sys.exit(on_cluster(workers, count, partitions, directory))
    sys.exit(main(*(int(a) for a in sys.argv[1:3])))
