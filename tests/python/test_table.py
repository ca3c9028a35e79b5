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
    assert list(table.columns) == list(tarvex_lug.TABLE_NAMES)
    assert table.index.equals(frame.index)
    assert table["load_mode"].dtype == np.int32
    results = [tarvex_lug.analyze(**row) for row in frame.astype(object).to_dict(orient="records")]
    codes = [n for n in tarvex_lug.CODE_OF_FIELD if n in table and n != "load_mode"]
    numbers = [n for n in tarvex_lug.RESULT_NAMES
               if n not in ("status", "governing", "findings") and n not in codes]
    assert array_difference(numbers, table, [r for r in map(dict, results)]) is None
    # Every code in words, its number beside it.
    for name in codes:
        assert list(table[name]) == [r[name].name.lower() for r in results], name
        assert list(table[name + "_code"]) == [float(r[name]) for r in results], name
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
    assert table.shape == (0, len(tarvex_lug.TABLE_NAMES))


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


# A table as pandas reads the tool's CSV: identity columns, the straight
# form, empty cells (NaN) where the tool takes the default or the row's load
# form, as the tool reads the same file.
TOOL_CSV = """lug,case,part,ftu,fty,ductility_k1,ductility_k2,hole_dia,width,edge_distance,thickness,side_angle_1,margin_factor_1,load_mode,load_magnitude_in,load_angle_in,load_axial_in,load_transverse_in
L1,c1,P-1,100,72,10000,0.03,1,2.4,1.5,0.5,,,,,,20,5
L1,c2,P-1,100,72,10000,0.03,1,2.4,1.5,0.5,0,1.15,,30,45,,
L2,c3,P-2,100,72,10000,0.03,1,2.6,1.6,0.35,,,1,,,12,-4
"""


def test_table_read_as_the_tool_reads_it():
    import io

    frame = pd.read_csv(io.StringIO(TOOL_CSV))
    table = tarvex_lug.analyze_table(frame)
    assert list(table.columns[:3]) == ["lug", "case", "part"]
    assert list(table["case"]) == ["c1", "c2", "c3"]
    assert list(table.columns[3:]) == list(tarvex_lug.TABLE_NAMES)
    # Each row is the scalar call with its given cells, the straight form as given.
    rows = [dict(width=2.4, edge_distance=1.5, load_axial_in=20, load_transverse_in=5),
            dict(width=2.4, edge_distance=1.5, side_angle_1=0, margin_factor_1=1.15,
                 load_magnitude_in=30, load_angle_in=45),
            dict(width=2.6, edge_distance=1.6, thickness=0.35, load_mode=1, load_axial_in=12,
                 load_transverse_in=-4)]
    common = dict(ftu=100, fty=72, ductility_k1=10000, ductility_k2=0.03, hole_dia=1,
                  thickness=0.5)
    for k, row in enumerate(rows):
        r = tarvex_lug.analyze(**dict(common, **row))
        assert table["margin"].iloc[k] == r.margin
        assert table["head_radius"].iloc[k] == r.head_radius == row["width"] / 2
        assert table["governing"].iloc[k] == str(r.governing)
    assert list(table["load_mode"]) == [1, 0, 1]  # the load form of each row


@pytest.mark.parametrize("change, error, pattern", [
    (lambda f: f.assign(thickness=[0.5, None, 0.35]), ValueError,
     r"^row 1 \(index 1\), column 'thickness': missing value: missing required input"),
    (lambda f: f.assign(load_axial_in=[20, 20, 12]), TypeError,
     r"^row 1 \(index 1\): the load is given both as magnitude and angle and as components"),
    (lambda f: f.assign(side_angle_1=[10, None, None]), ValueError,
     r"^row 0 \(index 0\): 'width' gives a straight lug.*'side_angle_1' is 10"),
    (lambda f: f.assign(serial=1), TypeError, r"unknown column 'serial'"),
])
def test_bad_tool_table(change, error, pattern):
    import io

    frame = change(pd.read_csv(io.StringIO(TOOL_CSV)))
    with pytest.raises(error) as raised:
        tarvex_lug.analyze_table(frame)
    assert re.search(pattern, str(raised.value)), str(raised.value)


def test_kept_columns_and_words():
    import io

    frame = pd.read_csv(io.StringIO(TOOL_CSV)).assign(serial=[7, 8, 9])
    table = tarvex_lug.analyze_table(frame, keep=["serial"])
    assert list(table["serial"]) == [7, 8, 9]
    r = tarvex_lug.analyze(**WORKED_LUG)
    assert str(r.governing) == "net_tension" and f"{r.status}" == "checked"
    assert int(r.governing) == tarvex_lug.Governing.NET_TENSION.value


# Rows in units of their own, cells with their own unit: each row written in
# its units (the forces in its force unit), or all in units= when given,
# with the margins of the scalar calls.
UNITS_CSV = """case,units,ftu,fty,ductility_k1,ductility_k2,hole_dia,head_radius,thickness,hole_offset_axial,load_axial_in,load_transverse_in
a,in-kip-ksi,100,72,10000,0.03,1,1.2,0.5,0.17,20,8
b,"length=mm,force=kN,stress=MPa",100 ksi,72 ksi,10000 ksi,0.03,25.4,1.2 in,12.7,0.17 in,20 kip,8 kip
"""


def test_table_units():
    import io

    frame = pd.read_csv(io.StringIO(UNITS_CSV))
    table = tarvex_lug.analyze_table(frame)
    inch = dict(ftu=100, fty=72, ductility_k1=10000, ductility_k2=0.03, hole_dia=1,
                head_radius=1.2, thickness=0.5, hole_offset_axial=0.17, load_axial_in=20,
                load_transverse_in=8)
    a = tarvex_lug.analyze(units="in-kip-ksi", **inch)
    b = tarvex_lug.analyze(units="length=mm,force=kN,stress=MPa", ftu="100 ksi", fty="72 ksi",
                           ductility_k1="10000 ksi", ductility_k2=0.03, hole_dia=25.4,
                           head_radius="1.2 in", thickness=12.7, hole_offset_axial="0.17 in",
                           load_axial_in="20 kip", load_transverse_in="8 kip")
    assert list(table["units"]) == ["in-kip-ksi", "length=mm,force=kN,stress=MPa"]
    assert list(table["margin"]) == [a.margin, b.margin]
    assert list(table["p_bru"]) == [a.p_bru, b.p_bru]
    assert b.unit("p_bru") == "kN" and b.units == "length=mm,force=kN,stress=MPa"
    # 20 kip in kN, by the exact definition of the pound-force.
    assert b.load_axial == pytest.approx(20 * 4.4482216152605, rel=4e-16)
    assert abs(a.margin - b.margin) < 1e-13
    # All rows in the declared units.
    both = tarvex_lug.analyze_table(frame, units="in-kip-ksi")
    assert list(both["units"]) == ["in-kip-ksi"] * 2
    assert both["margin"].iloc[0] == a.margin
    assert both["hole_dia"].iloc[1] == 1.0 and both["load_axial"].iloc[1] == 20.0


def test_table_unit_faults():
    import io

    frame = pd.read_csv(io.StringIO(UNITS_CSV))
    with pytest.raises(ValueError, match=r"'ftu', row 1 \(index 1\): '100 ksi' carries a unit"):
        tarvex_lug.analyze_table(frame.drop(columns="units"))
    with pytest.raises(ValueError, match=r"row 0 \(index 0\), column 'units': unknown unit system"):
        tarvex_lug.analyze_table(frame.assign(units=["mm-kN", "mm-N-MPa"]))


def one_table(count=40):
    """The tool tests' table of `count` cases on three lugs: identity
    columns, the straight form, a units column, cells with their own unit
    and empty cells."""
    lines = ["lug,case,part,units,ftu,fty,ductility_k1,ductility_k2,hole_dia,width,"
             "edge_distance,thickness,side_angle_1,margin_factor_1,load_axial_in,"
             "load_transverse_in"]
    for i in range(1, count + 1):
        lug = i % 3
        mf = "1.15" if i % 4 == 0 else ""
        lines.append(f"L{lug},case {i},P-{lug},in-kip-ksi,100 ksi,72,10000,0.03,25.4 mm,2.4,"
                     f"1.5,{(0.35, 0.5, 0.8)[lug]},,{mf},{5 + i % 17} kip,{i % 9 - 4}")
    return "\n".join(lines) + "\n"


def test_the_tools_table_gives_the_tools_margins(tmp_path):
    import os
    import subprocess

    tool = os.environ.get("TARVEX_LUG_TOOL")
    if not tool:
        pytest.skip("the command-line tool is not built")
    cases = tmp_path / "cases.csv"
    cases.write_text(one_table())
    out = tmp_path / "out.csv"
    subprocess.run([tool, str(cases), "-f", "csv", "-o", str(out)], check=True)
    by_tool = pd.read_csv(out, float_precision="round_trip")
    table = tarvex_lug.analyze_table(pd.read_csv(cases))
    assert list(table["case"]) == list(by_tool["case"])
    assert list(table["units"]) == ["in-kip-ksi"] * 40
    assert list(table["margin"]) == list(by_tool["margin"])
    assert list(table["p_bru"]) == list(by_tool["p_bru"])
    assert list(table["governing"]) == list(by_tool["governing"])
