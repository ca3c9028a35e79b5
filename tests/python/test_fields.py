"""fields= keeps only the named fields of the arrays' results, out= fills
the caller's arrays: the same values as the whole result, bit for bit."""

import numpy as np
import pytest

import tarvex_lug
from test_vectorised import varied_cases


@pytest.mark.parametrize("raw", [False, True], ids=["checked", "raw"])
def test_selected_fields_equal_the_whole_result(raw):
    cases = varied_cases(20_000, seed=7)
    names = tarvex_lug.RECORD_NAMES if raw else tarvex_lug.RESULT_NAMES
    whole = tarvex_lug.analyze(raw=raw, threads=3, **cases)
    picked = (["margin", "load_mode", "kt", "ligament_1"] if raw
              else ["margin", "status", "governing", "findings", "load_mode", "reserve_factor"])
    some = tarvex_lug.analyze(raw=raw, threads=3, fields=picked, **cases)
    assert list(some) == picked
    for name in picked:
        assert some[name].dtype == whole[name].dtype and some[name].shape == whole[name].shape
        # Bit for bit, NaN payloads and signs included.
        assert some[name].tobytes() == np.ascontiguousarray(whole[name]).tobytes(), name
    every = tarvex_lug.analyze(raw=raw, threads=1, fields=names, **cases)
    assert all(every[n].tobytes() == np.ascontiguousarray(whole[n]).tobytes() for n in names)


def test_out_fills_the_callers_arrays_across_calls():
    cases = varied_cases(5_000, seed=11)
    margin = np.full(5_000, -1.0)
    status = np.zeros(5_000, np.int32)
    got = tarvex_lug.analyze(out={"margin": margin, "status": status}, **cases)
    assert got["margin"] is margin and got["status"] is status
    whole = tarvex_lug.analyze(**cases)
    assert margin.tobytes() == whole["margin"].tobytes()
    assert np.array_equal(status, whole["status"])
    # Reused for the next batch: every element written again.
    other = varied_cases(5_000, seed=12)
    tarvex_lug.analyze(fields=["margin", "status"], out={"margin": margin, "status": status},
                       **other)
    assert margin.tobytes() == tarvex_lug.analyze(**other)["margin"].tobytes()


def test_broadcast_shape_and_two_dimensions():
    fty = np.linspace(50, 100, 6)[:, None]
    angle = np.linspace(-20, 20, 5)
    lug = dict(ftu=100, ductility_k1=10000, ductility_k2=0.03, hole_dia=1, head_radius=1.2,
               thickness=0.5, hole_offset_axial=0.17, side_angle_2=10, margin_factor_1=1.15,
               margin_factor_2=1.1, load_axial_in=20, load_transverse_in=8)
    out = np.empty((6, 5))
    got = tarvex_lug.analyze(fty=fty, side_angle_1=angle, out={"margin": out}, **lug)
    assert got["margin"] is out
    assert out.tobytes() == tarvex_lug.analyze(fty=fty, side_angle_1=angle, **lug)["margin"].tobytes()


@pytest.mark.parametrize("kwargs, error, message", [
    (dict(fields=["margin", "nonsense"]), ValueError, "'nonsense' is not a field"),
    (dict(fields=["margin", "margin"]), ValueError, "named twice"),
    (dict(fields="margin"), TypeError, "not a string"),
    (dict(raw=True, fields=["status"]), ValueError, "not a field of the record"),
    (dict(out={"margin": np.empty(3)}), ValueError, "shape"),
    (dict(out={"margin": np.empty(4, np.float32)}), ValueError, "dtype"),
    (dict(out={"status": np.empty(4)}), ValueError, "dtype"),
    (dict(out={"margin": np.empty(8)[::2]}), ValueError, "C-contiguous"),
    (dict(fields=["status"], out={"margin": np.empty(4)}), ValueError, "not among the fields"),
    (dict(out=[np.empty(4)]), TypeError, "dict"),
])
def test_bad_fields_and_out(kwargs, error, message):
    cases = varied_cases(4, seed=3)
    with pytest.raises(error, match=message):
        tarvex_lug.analyze(**kwargs, **cases)


def test_scalar_inputs_refuse_fields():
    from conftest import WORKED_LUG
    with pytest.raises(TypeError, match="array inputs"):
        tarvex_lug.analyze(fields=["margin"], **WORKED_LUG)
