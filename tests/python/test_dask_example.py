"""The Dask example: partitions analysed on Dask's local schedulers give the
in-process records."""

import importlib.machinery
import os
import pathlib
import subprocess
import sys
import types

import pytest

pytest.importorskip("dask.dataframe",
                    reason="python3-dask is not installed: the Dask example is not run")

EXAMPLE = pathlib.Path(os.environ.get("TARVEX_LUG_SOURCE_DIR", pathlib.Path(__file__).parents[2]),
                       "examples", "python", "dask_table.py")


def test_example_runs_and_agrees():
    import tarvex_lug
    package_root = pathlib.Path(tarvex_lug.__file__).parents[1]
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(
        [str(package_root)] + os.environ.get("PYTHONPATH", "").split(os.pathsep)))
    run = subprocess.run([sys.executable, str(EXAMPLE), "20000", "7"],
                         capture_output=True, text=True, check=False, env=env)
    assert run.returncode == 0, run.stderr
    assert "20000 load cases in 7 partitions: the same records as in process" in run.stdout


@pytest.mark.parametrize("scheduler", ["threads", "sync", "processes"])
def test_partitions_on_each_local_scheduler(scheduler):
    # The example loaded from its file as a module of its own name.
    loader = importlib.machinery.SourceFileLoader("dask_table", str(EXAMPLE))
    dask_table = types.ModuleType(loader.name)
    dask_table.__file__ = str(EXAMPLE)
    loader.exec_module(dask_table)
    cases = dask_table.load_cases(3001)
    by_dask = dask_table.analyse(cases, 4, threads=2, scheduler=scheduler)
    import tarvex_lug
    assert dask_table.same_records(by_dask, tarvex_lug.analyze_table(cases))


def test_example_on_a_cluster_of_two_worker_processes(tmp_path):
    pytest.importorskip("distributed",
                        reason="python3-distributed is not installed: no cluster is started")
    import tarvex_lug
    package_root = pathlib.Path(tarvex_lug.__file__).parents[1]
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(
        [str(package_root)] + os.environ.get("PYTHONPATH", "").split(os.pathsep)))
    run = subprocess.run([sys.executable, str(EXAMPLE), "--cluster", "2", "20000", "6",
                          str(tmp_path)], capture_output=True, text=True, check=False, env=env,
                         timeout=300)
    assert run.returncode == 0, run.stderr
    assert "on 2 worker processes: least margin per lug reduced in the workers" in run.stdout
    # One file per partition, written by the workers.
    assert len([p for p in tmp_path.iterdir() if p.suffix in (".csv", ".parquet")]) == 6
