"""One lug through tarvex_lug.analyze: the worked lug's record, the codes
named, the stubs, the Jupyter table."""

import ast
import math
import pathlib
import xml.etree.ElementTree as ET

import pytest

import tarvex_lug
from tarvex_lug import _core
from conftest import WORKED_LUG

# The worked lug by hand, to six significant digits.
WORKED_BY_HAND = [
    ("load_magnitude", 21.5407), ("load_angle", 21.8014), ("width", 2.49698),
    ("d_over_w", 0.400485), ("hav_over_d", 0.864164), ("kbr", 1.38802),
    ("kbr_ftu", 120.758), ("p_bru", 56.6885), ("kt", 0.680397), ("p_tu", 47.8142),
    ("ductility_ratio", 0.333333), ("ktr", 0.958694), ("ktr_ftu", 98.3658),
    ("p_tru", 45.0049), ("p_axial", 47.8142), ("r_axial", 0.418286),
    ("r_transverse", 0.177758), ("margin", 0.640334),
]


@pytest.mark.parametrize("field, expected", WORKED_BY_HAND)
def test_worked_lug_to_six_digits(field, expected):
    actual = tarvex_lug.analyze(**WORKED_LUG)[field]
    assert float(f"{actual:.6g}") == expected


def test_worked_lug_exact_values_and_codes():
    r = tarvex_lug.analyze(**WORKED_LUG)
    assert list(r) == list(tarvex_lug.RECORD_NAMES) and len(r) == 65
    for name, value in WORKED_LUG.items():  # echoed
        if name in r:
            assert r[name] == value and getattr(r, name) == value
    assert r.e_dist == 1.2 + 0.17 and r.a_dist == 1.2 + 0.17 - 0.5
    assert r.d_over_t == 2 and r.yield_ratio == 72 / 100
    assert r.reserved_a == 0 and r.reserved_b == 0
    expected_codes = {
        "kbr_regime": tarvex_lug.Regime.SHORT_EDGE, "kbr_basis": tarvex_lug.Basis.YIELD,
        "kt_basis": tarvex_lug.Basis.YIELD, "ktr_basis": tarvex_lug.Basis.YIELD,
        "axial_mode": tarvex_lug.AxialMode.TENSION,
        "margin_case": tarvex_lug.MarginCase.COMBINED,
        "side1_flank": tarvex_lug.Flank.TO_FLANK_LINE,
        "side2_flank": tarvex_lug.Flank.TO_FLANK_LINE,
        "head_case": tarvex_lug.HeadCase.LATERAL,
        "load_mode": tarvex_lug.LoadMode.BY_COMPONENTS,
    }
    for field, member in expected_codes.items():
        assert r[field] is member, field
    assert r.axial_mode.words == "net tension governs"
    assert r.raw["kbr_basis"] == 2.0 and type(r.raw["kbr_basis"]) is float
    assert type(r.raw["load_mode"]) is int


def test_defaults_and_load_mode_from_the_load_form():
    # Inputs left out take the library's defaults; without load_mode, the
    # load form sets it.
    given = {k: v for k, v in WORKED_LUG.items() if k != "load_mode"}
    assert tarvex_lug.analyze(**given) == tarvex_lug.analyze(**WORKED_LUG)
    polar = dict(given, load_magnitude_in=21.5, load_angle_in=20)
    del polar["load_axial_in"], polar["load_transverse_in"]
    assert tarvex_lug.analyze(**polar).load_mode is tarvex_lug.LoadMode.BY_MAGNITUDE
    r = tarvex_lug.analyze(**dict(WORKED_LUG, load_mode=7))  # no load
    assert r.load_mode == 7 and r.load_axial == 0 and r.load_transverse == 0
    for name in tarvex_lug.INPUT_NAMES:
        if name not in WORKED_LUG and name in r:
            assert r[name] == tarvex_lug.DEFAULTS[name], name
    assert math.isnan(tarvex_lug.DEFAULTS["ftu"]) and tarvex_lug.DEFAULTS["margin_factor_1"] == 1


def test_ieee_values_pass_through():
    r = tarvex_lug.analyze(**dict(WORKED_LUG, ftu=math.nan, hole_offset_lateral=-0.0,
                                  kbr_adjust_pct=math.inf))
    assert math.isnan(r.ftu) and math.copysign(1, r.hole_offset_lateral) == -1
    assert r.kbr_adjust_pct == math.inf


def test_every_code_kind_is_named_as_the_library_says_it():
    switches = {"LoadMode", "GeometryMode", "FactorSource"}
    for enum_name, kind, values, fields in _core.CODE_KINDS:
        cls = getattr(tarvex_lug, enum_name)
        for member in cls:
            assert member.words == _core.code_words(kind, float(member))
            assert member.words
        if enum_name not in switches:  # every value the library says is named
            said = {v for v in range(16) if _core.code_words(kind, float(v)) is not None}
            assert said == {int(m) for m in cls}, enum_name
        for field in fields:
            assert tarvex_lug.CODE_OF_FIELD[field] is cls
    code_fields = {row[0] for row in _core.RECORD if row[2] == "CODE"}
    assert code_fields <= set(tarvex_lug.CODE_OF_FIELD)


def test_stubs_name_every_field_and_input():
    stub = pathlib.Path(tarvex_lug.__file__).with_name("__init__.pyi")
    tree = ast.parse(stub.read_text())
    classes = {node.name: node for node in tree.body if isinstance(node, ast.ClassDef)}
    attributes = [node.target.id for node in classes["Result"].body
                  if isinstance(node, ast.AnnAssign)]
    assert attributes == list(tarvex_lug.RECORD_NAMES)
    overloads = [node for node in tree.body
                 if isinstance(node, ast.FunctionDef) and node.name == "analyze"]
    assert len(overloads) == 2
    for node in overloads:
        assert [a.arg for a in node.args.kwonlyargs] == ["threads", *tarvex_lug.INPUT_NAMES]
    for name in ("Basis", "HeadCase", "LoadMode"):
        members = [t.id for node in classes[name].body if isinstance(node, ast.Assign)
                   for t in node.targets]
        assert members == [m.name for m in getattr(tarvex_lug, name)]
    assert stub.with_name("py.typed").exists() and stub.with_name("_core.pyi").exists()


def test_jupyter_table():
    page = tarvex_lug.analyze(**WORKED_LUG)._repr_html_()
    table = ET.fromstring(page)  # well formed, text escaped
    rows = {row.find("th").text: [td.text or "" for td in row.findall("td")]
            for row in table.iter("tr")}
    assert rows["margin of safety"][0] == "+0.640334"
    assert rows["margin of safety"][1] == tarvex_lug.MarginCase.COMBINED.words
    assert rows["axial allowable"] == ["47.8142", "net tension governs"]
    assert rows["shear-bearing allowable"] == ["56.6885", tarvex_lug.Basis.YIELD.words]
    nan_page = tarvex_lug.analyze(**dict(WORKED_LUG, ftu=math.nan))._repr_html_()
    assert ET.fromstring(nan_page) is not None
