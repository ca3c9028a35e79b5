"""analyze_joint: the double-shear joint through the package, one joint and
arrays of joints, against the published example and the scalar call."""

import math
import struct

import numpy as np
import pytest

import tarvex_lug

LUG = dict(ftu=81, fty=72, ductility_k1=10300, ductility_k2=0.07, head_radius=0.75)
INNER = dict(LUG, thickness=0.5, bushing=dict(outside_dia=0.65, fcy=109))
OUTER = dict(LUG, thickness=0.25)
PIN = dict(diameter=0.5, fsu=75, moment_ultimate=2.21)


def published(**changes):
    args = dict(gap=0.02, peaking=0.43, load_magnitude_in=15, load_angle_in=0)
    args.update(changes)
    return tarvex_lug.analyze_joint(INNER, OUTER, PIN, **args)


def bits(x):
    return struct.unpack("<Q", struct.pack("<d", float(x)))[0]


def test_the_published_example_and_its_checks():
    r = published()
    assert r.status == tarvex_lug.Status.CHECKED
    assert r.governing == "pin_bending"
    assert abs(r.checks["pin_shear"].margin - 0.707) < 5e-4
    assert abs(r.margin - 0.289) < 5e-4
    assert abs(r.checks["inner_bushing"].margin - 3.38) < 5e-3
    assert "outer_bushing" not in r.checks
    assert abs(published(peaking="one").margin - -0.051) < 5e-4
    assert r.allowable_load == 15 * (1 + r.margin)
    assert r.worst_first()[0] == "pin_bending"
    assert r.details["pin_bending"]["arm"] == pytest.approx(0.19875, abs=1e-15)
    html = r._repr_html_()
    assert "pin_bending" in html and "+0.2892" in html


def test_findings_and_no_margin_where_the_method_does_not_apply():
    r = tarvex_lug.analyze_joint(dict(INNER, hole_dia=0.5), OUTER, PIN, gap=0.02,
                                 load_magnitude_in=15)
    assert r.status == tarvex_lug.Status.INVALID_INPUT
    assert math.isnan(r.margin) and r.governing == "none"
    assert [f.code for f in r.findings] == ["inner_hole_disagrees"]
    assert "0.65" in r.findings[0].message
    oblique = published(peaking="chart", load_angle_in=20)
    assert "peaking_chart_oblique" in [f.code for f in oblique.findings]


def test_arrays_give_element_for_element_the_scalar_results():
    gammas = np.array([0.43, 1.0, 0.7])
    loads = np.array([[15.0], [12.0]])
    v = published(peaking=gammas, load_magnitude_in=loads)
    assert v["margin"].shape == (2, 3)
    for i in range(2):
        for j in range(3):
            r = published(peaking=float(gammas[j]), load_magnitude_in=float(loads[i, 0]))
            assert bits(v["margin"][i, j]) == bits(r.margin)
            assert v["governing"][i, j] == tarvex_lug.JOINT_CHECKS.index(r.governing)
            for name, check in r.checks.items():
                assert bits(v[f"{name}_margin"][i, j]) == bits(check.margin)
    assert np.isnan(v["outer_bushing_margin"]).all()


@pytest.mark.parametrize("change, message", [
    (dict(inner=dict(INNER, load_axial_in=3)), "the load is the joint's"),
    (dict(inner=dict(INNER, margin_factor_1=1.2)), "fitting_factor takes its place"),
    (dict(outer=dict(OUTER, thickness_x=1)), "unknown input 'thickness_x'"),
    (dict(pin=dict(PIN, bending_factor=1.2)), "not both"),
    (dict(pin=dict(diameter=0.5, fsu=75)), "ftu is needed"),
    (dict(peaking="table"), "'one', 'chart', 'chart_or_one' or a number"),
    (dict(outer={k: v for k, v in OUTER.items() if k != "thickness"}), "thickness is missing"),
])
def test_bad_input_is_named(change, message):
    args = dict(inner=INNER, outer=OUTER, pin=PIN, gap=0.02, load_magnitude_in=15)
    args.update(change)
    with pytest.raises((TypeError, ValueError), match=message):
        tarvex_lug.analyze_joint(**args)


def test_a_table_of_joints_row_for_row_as_the_scalar_call():
    pd = pytest.importorskip("pandas")
    frame = pd.DataFrame({
        "case": ["a", "b", "c"],
        **{f"inner.{k}": [v] * 3 for k, v in LUG.items()},
        "inner.thickness": [0.5, 0.5, 0.6],
        "inner.bushing.outside_dia": [0.65, math.nan, 0.65],
        "inner.bushing.fcy": [109, 109, 109],
        **{f"outer.{k}": [v] * 3 for k, v in LUG.items()},
        "outer.thickness": [0.25, 0.25, 0.3],
        "pin.diameter": [0.5] * 3, "pin.fsu": [75] * 3, "pin.moment_ultimate": [2.21] * 3,
        "gap": [0.02, 0.0, 0.02], "peaking": [0.43, 1.0, 0.6],
        "load_magnitude_in": [15, 12, 15],
    }, index=[10, 11, 12])
    table = tarvex_lug.analyze_joint_table(frame)
    assert list(table.index) == [10, 11, 12]
    for i, row in enumerate(frame.itertuples(index=False)):
        inner = dict(LUG, thickness=frame["inner.thickness"][10 + i])
        if not math.isnan(frame["inner.bushing.outside_dia"][10 + i]):
            inner["bushing"] = dict(outside_dia=0.65, fcy=109)
        r = tarvex_lug.analyze_joint(inner, dict(OUTER, thickness=frame["outer.thickness"][10 + i]),
                                     PIN, gap=frame["gap"][10 + i],
                                     peaking=float(frame["peaking"][10 + i]),
                                     load_magnitude_in=float(frame["load_magnitude_in"][10 + i]))
        assert bits(table["margin"].iloc[i]) == bits(r.margin)
        assert math.isnan(table["inner_bushing_margin"].iloc[i]) == ("inner_bushing" not in r.checks)


def test_compression_refused_or_as_tension():
    assert math.isnan(published(load_angle_in=180).margin)
    r = published(load_angle_in=180, compression="as_tension")
    assert r.status == tarvex_lug.Status.CHECKED
    assert r.margin == pytest.approx(published().margin, rel=1e-12)
    with pytest.raises(ValueError, match="compression must be one of"):
        published(compression="sometimes")


def test_a_lone_lug_yield_beside_its_ultimate_margin():
    # The inner lug of the published joint alone at 15: the joint's own
    # inner_lug_yield margin, and its ultimate margin as analyze gives it.
    lug = dict(LUG, thickness=0.5, hole_dia=0.65, margin_factor_1=1.15,
               load_magnitude_in=15, load_angle_in=0)
    y = tarvex_lug.lug_yield(ultimate_factor=1.5, **lug)
    joint = published()
    assert y["status"] == tarvex_lug.Status.CHECKED
    assert bits(y["margin"]) == bits(joint.checks["inner_lug_yield"].margin)
    assert bits(y["ultimate_margin"]) == bits(tarvex_lug.analyze(**lug).margin)
    assert y["yield_factor"] == 1.10 and y["load"] == 10.0
    bad = tarvex_lug.lug_yield(ultimate_factor=0, **lug)
    assert bad["status"] == tarvex_lug.Status.INVALID_INPUT and math.isnan(bad["margin"])
    assert "factor_not_positive" in bad["findings"]
