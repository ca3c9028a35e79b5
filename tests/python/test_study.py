"""solve() and sweep(): the study library through the package."""

import math
import re

import numpy as np
import pytest

import tarvex_lug
from conftest import WORKED_LUG, same_value

if not tarvex_lug.STUDIED_INPUTS:
    pytest.skip("the study library is not built (TARVEX_LUG_STUDY=OFF)",
                allow_module_level=True)


def margin(**change):
    return tarvex_lug.analyze(**dict(WORKED_LUG, **change)).margin


# (input, target): the least value that meets the target (sizes), the
# largest load the lug takes (a load component).
@pytest.mark.parametrize("name, target", [("thickness", 0.0), ("hole_dia", 0.25),
                                          ("load_axial_in", 0.0), ("fty", 0.5)])
def test_solution_is_where_the_checked_margin_crosses(name, target):
    s = tarvex_lug.solve(name, target, **WORKED_LUG)
    assert s.status is tarvex_lug.SolveStatus.SOLVED
    assert s.check.status is tarvex_lug.Status.CHECKED
    assert margin(**{name: s.value}) == s.margin == s.check.margin >= target
    # The neighbouring double on the far side of the crossing misses it.
    beyond = np.nextafter(s.value, -math.inf if s.direction > 0 else math.inf)
    assert margin(**{name: beyond}) < target


def test_no_solution_in_the_range():
    s = tarvex_lug.solve("thickness", 50.0, lo=0.1, hi=2.0, **WORKED_LUG)
    assert s.status is tarvex_lug.SolveStatus.NO_SOLUTION and math.isnan(s.value)
    assert (s.lo, s.hi) == (0.1, 2.0)


@pytest.mark.parametrize("y", [None, ("load_transverse_in", -12.0, 12.0, 4)])
def test_sweep_points_are_the_checks_of_their_inputs(y):
    grid = tarvex_lug.sweep(("thickness", 0.25, 0.75, 5), y, **WORKED_LUG)
    shape = (4, 5) if y else (5,)
    assert all(grid[k].shape == shape for k in ("x", "y", "margin", "status", "findings"))
    assert grid["x"].reshape(-1)[[0, 4]].tolist() == [0.25, 0.75]  # ends exact
    for index in np.ndindex(*shape):
        change = {"thickness": grid["x"][index]}
        if y:
            change["load_transverse_in"] = grid["y"][index]
        r = tarvex_lug.analyze(**dict(WORKED_LUG, **change))
        assert same_value(58, grid["margin"][index], r.margin)
        assert grid["status"][index] == r.status and grid["governing"][index] == r.governing
        assert grid["findings"][index] == sum(1 << int(f.code) for f in r.findings)


BAD = [
    (lambda: tarvex_lug.solve("thicknes", **WORKED_LUG), TypeError, r"did you mean 'thickness'"),
    (lambda: tarvex_lug.solve("kbr_adjust_pct", **WORKED_LUG), ValueError,
     r"'kbr_adjust_pct': only these inputs may be studied"),
    (lambda: tarvex_lug.solve("load_magnitude_in", **WORKED_LUG), ValueError,
     r"cannot solve for 'load_magnitude_in'"),
    (lambda: tarvex_lug.solve("thickness", lo=0.1, **WORKED_LUG), TypeError, r"both lo and hi"),
    (lambda: tarvex_lug.solve("thickness", True, **WORKED_LUG), TypeError,
     r"'target_margin'.*boolean"),
    (lambda: tarvex_lug.solve("thickness", **dict(WORKED_LUG, ftu=[100, 110])), TypeError,
     r"one lug"),
    (lambda: tarvex_lug.sweep(("thickness", 0.2, 1.0, 0), **WORKED_LUG), ValueError,
     r"count must be at least 1"),
    (lambda: tarvex_lug.sweep(("thickness", 0.2, 1.0, 3), ("thickness", 0, 1, 2), **WORKED_LUG),
     ValueError, r"same input"),
    (lambda: tarvex_lug.sweep(("thickness", 0.2, math.inf, 3), **WORKED_LUG), ValueError,
     r"not finite"),
    (lambda: tarvex_lug.sweep("thickness", **WORKED_LUG), TypeError, r"\(input name, lo, hi"),
]


@pytest.mark.parametrize("call, error, pattern", BAD)
def test_bad_study(call, error, pattern):
    with pytest.raises(error) as raised:
        call()
    assert re.search(pattern, str(raised.value)), str(raised.value)


def test_within_method_stops_at_the_edge_of_the_chart():
    light = dict(WORKED_LUG, load_axial_in=6.0, load_transverse_in=2.4)
    plain = tarvex_lug.solve("thickness", **light)
    assert plain.status is tarvex_lug.SolveStatus.SOLVED and not plain.method_edge
    assert tarvex_lug.Finding.THIN_LUG in [f.code for f in plain.check.findings]
    within = tarvex_lug.solve("thickness", within_method=True, **light)
    assert within.method_edge and within.set_aside == (tarvex_lug.Finding.THIN_LUG,)
    assert within.check.d_over_t <= 5.0 < 1.0 / np.nextafter(within.value, 0.0)
    assert not within.check.findings


def test_compression_as_tension_through_the_package():
    compressed = dict(WORKED_LUG, load_axial_in=-20.0)
    assert tarvex_lug.analyze(**compressed).status is tarvex_lug.Status.OUTSIDE_METHOD
    r = tarvex_lug.analyze(compression="as_tension", **compressed)
    assert r.margin == tarvex_lug.analyze(**WORKED_LUG).margin
    assert tarvex_lug.Finding.COMPRESSION_ANALYSED_AS_TENSION in [f.code for f in r.findings]
    arrays = tarvex_lug.analyze(compression="as_tension",
                                **dict(compressed, load_axial_in=np.array([-20.0, 20.0])))
    assert arrays["margin"][0] == arrays["margin"][1]
    s = tarvex_lug.solve("load_axial_in", lo=-500.0, hi=-1.0, compression="as_tension",
                         **compressed)
    assert s.status is tarvex_lug.SolveStatus.SOLVED
    assert -s.value == tarvex_lug.solve("load_axial_in", **WORKED_LUG).value
    grid = tarvex_lug.sweep(("load_axial_in", -30.0, -10.0, 3), compression="as_tension",
                            **compressed)
    assert (grid["status"] == tarvex_lug.Status.CHECKED).all()
    with pytest.raises(ValueError, match="compression must be one of refuse, as_tension"):
        tarvex_lug.analyze(compression="tension", **compressed)
