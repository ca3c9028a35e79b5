"""Bad input: TypeError or ValueError naming the input, before anything is
analysed."""

import decimal
import re

import numpy as np
import pytest

import tarvex_lug
from conftest import WORKED_LUG

COMPONENTS_ONLY = {k: v for k, v in WORKED_LUG.items() if k != "load_mode"}


def without(*names):
    return {k: v for k, v in COMPONENTS_ONLY.items() if k not in names}


# (case, inputs, error, message pattern)
CASES = [
    ("unknown name", dict(WORKED_LUG, ftuu=1), TypeError,
     r"unknown input 'ftuu' \(did you mean 'ftu'\?\)"),
    ("unknown name, case differs", dict(WORKED_LUG, Hole_Dia=1), TypeError,
     r"did you mean 'hole_dia'"),
    ("long unknown name", dict(WORKED_LUG, **{"x" * 100_000: 1}), TypeError,
     r"^unknown input 'x{40}\.\.\.'$"),
    ("boolean", dict(WORKED_LUG, ftu=True), TypeError, r"'ftu'.*boolean"),
    ("boolean switch", dict(WORKED_LUG, load_mode=True), TypeError, r"'load_mode'.*boolean"),
    ("numpy boolean", dict(WORKED_LUG, thickness=np.bool_(False)), TypeError,
     r"'thickness'.*boolean"),
    ("text", dict(WORKED_LUG, ftu="100"), TypeError, r"'ftu'.*'100' is not a number"),
    ("None", dict(WORKED_LUG, fty=None), TypeError, r"'fty'.*None is not a number"),
    ("complex", dict(WORKED_LUG, fty=72 + 1j), TypeError, r"'fty'.*not a number"),
    ("integer beyond a double", dict(WORKED_LUG, ftu=10 ** 400), ValueError,
     r"'ftu'.*does not fit a double"),
    ("decimal beyond a double", dict(WORKED_LUG, ftu=decimal.Decimal("1e400")), ValueError,
     r"'ftu'.*does not fit a double"),
    ("long double beyond a double", dict(WORKED_LUG, ftu=np.longdouble("1e400")), ValueError,
     r"'ftu'.*does not fit a double"),
    ("switch not whole", dict(WORKED_LUG, load_mode=1.5), ValueError,
     r"'load_mode'.*not a whole number"),
    ("switch beyond 32 bits", dict(WORKED_LUG, geometry_mode=2 ** 31), ValueError,
     r"'geometry_mode'.*32-bit"),
    ("switch NaN", dict(WORKED_LUG, k_override_mode=float("nan")), ValueError,
     r"'k_override_mode'.*not a whole number"),
    ("missing material", without("ductility_k2"), TypeError,
     r"missing required input 'ductility_k2'"),
    ("missing outline", without("hole_dia", "thickness"), TypeError,
     r"missing required input 'hole_dia' .*'thickness'"),
    ("no load", without("load_axial_in", "load_transverse_in"), TypeError, r"no load given"),
    ("both load forms", dict(COMPONENTS_ONLY, load_angle_in=3), TypeError,
     r"both as magnitude and angle and as components"),
    ("half a load form", without("load_transverse_in"), TypeError,
     r"missing required input 'load_transverse_in' in load_mode 1 \(the load form"),
    ("load form of the other mode", dict(WORKED_LUG, load_mode=0), TypeError,
     r"missing required input 'load_magnitude_in' in load_mode 0"),
    ("array of booleans", dict(WORKED_LUG, ftu=np.array([True, False])), TypeError,
     r"'ftu'.*booleans"),
    ("array of text", dict(WORKED_LUG, ftu=np.array(["100"])), TypeError, r"'ftu'.*not numbers"),
    ("list with a number beyond a double", dict(WORKED_LUG, ftu=[100, 10 ** 400]), ValueError,
     r"'ftu', element \(1,\).*does not fit a double"),
    ("list with a boolean", dict(WORKED_LUG, fty=[72, True]), TypeError,
     r"'fty', element \(1,\).*boolean"),
    ("switch array not whole", dict(WORKED_LUG, load_mode=np.array([[1.0], [0.5]])), ValueError,
     r"'load_mode', element \(1, 0\).*not a whole number"),
    ("switch array beyond 32 bits", dict(WORKED_LUG, load_mode=np.array([1, 2 ** 40])),
     ValueError, r"'load_mode', element \(1,\).*32-bit"),
    ("switch array needing the other load form",
     dict(WORKED_LUG, load_mode=np.array([1, 0], dtype=np.int32)), TypeError,
     r"missing required input 'load_magnitude_in' in load_mode 0"),
    ("shapes that do not broadcast", dict(WORKED_LUG, ftu=np.ones(2), fty=np.ones(3)),
     ValueError, r"do not broadcast together: ftu \(2,\), fty \(3,\)"),
]


@pytest.mark.parametrize("inputs, error, pattern", [c[1:] for c in CASES],
                         ids=[c[0] for c in CASES])
def test_bad_input(inputs, error, pattern):
    with pytest.raises(error) as raised:
        tarvex_lug.analyze(**inputs)
    assert re.search(pattern, str(raised.value)), str(raised.value)
    assert len(str(raised.value)) < 400


@pytest.mark.parametrize("threads, error", [(0, ValueError), (True, TypeError), (2.0, TypeError)])
def test_bad_thread_count(threads, error):
    with pytest.raises(error, match="threads"):
        tarvex_lug.analyze(threads=threads, **WORKED_LUG)


def test_record_field_by_a_wrong_name():
    r = tarvex_lug.analyze(**WORKED_LUG)
    with pytest.raises(KeyError, match="no field 'margn'"):
        r["margn"]
    with pytest.raises(AttributeError):
        r.margn
