"""analyze_table: a DataFrame of load cases in, a DataFrame of records out."""

import re

import numpy as np
import pytest

import tarvex_lug
from conftest import WORKED_LUG, array_difference

pd = pytest.importorskip("pandas", reason="python3-pandas is not installed")


def cases(count=50):
    frame = pd.DataFrame({k: np.full(count, float(v)) for k, v in WORKED_LUG.items()},
                         index=pd.RangeIndex(100, 100 + count, name="case"))
    frame["load_mode"] = 1
    frame["load_transverse_in"] = np.linspace(-20, 20, count)
    frame["fty"] = np.linspace(50, 100, count)
    return frame


def test_table_equals_the_scalar_calls_row_by_row():
    frame = cases()
    frame.loc[frame.index[:3], "load_axial_in"] = -20.0  # compression: no margin
    table = tarvex_lug.analyze_table(frame)
    assert list(table.columns) == list(tarvex_lug.RESULT_NAMES)
    assert table.index.equals(frame.index)
    assert table["load_mode"].dtype == np.int32
    results = [tarvex_lug.analyze(**row) for row in frame.astype(object).to_dict(orient="records")]
    numbers = [n for n in tarvex_lug.RESULT_NAMES if n not in ("status", "governing", "findings")]
    assert array_difference(numbers, table, [r for r in map(dict, results)]) is None
    assert list(table["status"]) == [r.status.name.lower() for r in results]
    assert list(table["governing"]) == [r.governing.name.lower() for r in results]
    assert list(table["findings"]) == [";".join(f.code.name.lower() for f in r.findings)
                                       for r in results]
    assert table["status"].iloc[0] == "outside_method"
    assert table["findings"].iloc[0].startswith("axial_compression;")  # the worst first


def test_raw_table():
    frame = cases()
    table = tarvex_lug.analyze_table(frame, raw=True)
    assert list(table.columns) == list(tarvex_lug.RECORD_NAMES)
    records = [tarvex_lug.analyze(raw=True, **row).raw
               for row in frame.astype(object).to_dict(orient="records")]
    assert array_difference(tarvex_lug.RECORD_NAMES, table, records) is None


def test_empty_table():
    table = tarvex_lug.analyze_table(cases().iloc[:0])
    assert table.shape == (0, len(tarvex_lug.RESULT_NAMES))


@pytest.mark.parametrize("change, error, pattern", [
    (lambda f: f.rename(columns={"fty": "ftyy"}), TypeError,
     r"unknown column 'ftyy' \(did you mean 'fty'\?\)"),
    (lambda f: f.drop(columns="thickness"), TypeError, r"missing required input 'thickness'"),
    (lambda f: f.assign(ftu=[100] * 10 + ["1e2"] + [100] * 39), TypeError,
     r"'ftu', row 10 \(index 110\): '1e2' is not a number"),
    (lambda f: f.assign(load_mode=[1] * 49 + [True]), TypeError,
     r"'load_mode', row 49 \(index 149\).*boolean"),
    (lambda f: pd.concat([f, f[["ftu"]]], axis=1), ValueError, r"column 'ftu' appears more"),
    (lambda f: f.to_numpy(), TypeError, r"takes a pandas DataFrame"),
])
def test_bad_table(change, error, pattern):
    with pytest.raises(error) as raised:
        tarvex_lug.analyze_table(change(cases()))
    assert re.search(pattern, str(raised.value)), str(raised.value)
