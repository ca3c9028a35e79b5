"""Inputs as numpy arrays: the same records as the scalar call, element for
element, whatever the shapes, dtypes and strides."""

import numpy as np
import pytest
from hypothesis import given, settings, strategies as st

import tarvex_lug
from conftest import WORKED_LUG, array_difference, flat

NAMES = tarvex_lug.RESULT_NAMES
RECORD_NAMES = tarvex_lug.RECORD_NAMES


def varied_cases(count, seed=20261222):
    """`count` lugs around the worked lug that reach every branch: both
    bases, short and long edges, offset holes, converging flanks, all three
    load modes, the caller's sections and factors, and IEEE specials."""
    rng = np.random.default_rng(seed)
    u = lambda lo, hi: rng.uniform(lo, hi, count)
    cases = dict(
        ftu=u(60, 110), fty=u(40, 110), ductility_k1=u(5000, 20000), ductility_k2=u(0.01, 0.2),
        ftu_factor_bearing=u(0.8, 1.2), ftu_factor_tension=u(0.8, 1.2),
        fty_factor_bearing=u(0.8, 1.2), fty_factor_tension=u(0.8, 1.2),
        hole_dia=u(0.5, 1.5), head_radius=u(0.6, 2.0), thickness=u(0.1, 1.0),
        hole_offset_axial=u(-0.5, 1.0), hole_offset_lateral=u(-0.3, 0.3),
        side_angle_1=u(-30, 30), side_angle_2=u(-30, 30),
        margin_factor_1=u(1, 1.5), margin_factor_2=u(1, 1.5),
        load_mode=rng.choice(np.array([0, 1, 1, 0, 7], dtype=np.int32), count),
        load_magnitude_in=u(-10, 60), load_angle_in=u(-180, 180),
        load_axial_in=u(-10, 60), load_transverse_in=u(-30, 30),
        kbr_adjust_pct=u(-10, 10), kt_adjust_pct=u(-10, 10), ktr_adjust_pct=u(-10, 10),
        geometry_mode=rng.choice(np.array([0, 0, 0, 1], dtype=np.int32), count),
        k_override_mode=rng.choice(np.array([0, 0, 0, 1], dtype=np.int32), count),
        user_ligament_1=u(0.1, 1), user_section_45_2=u(0.1, 1), user_ligament_2=u(0.1, 1),
        user_head_section=u(0.1, 1), user_section_45_1=u(0.1, 1), user_a_dist=u(0.1, 1),
        user_e_dist=u(0.3, 2), user_width=u(1, 4),
        kbr_override=u(0.5, 2), kt_override=u(0.5, 1), ktr_override=u(0.5, 1.5))
    # IEEE specials in a few cases of every real input: NaN (with a payload
    # and a sign), infinities, negative zero.
    quiet_nan_with_payload = np.array([0x7FF8_0000_0000_1234], np.uint64).view(np.float64)[0]
    specials = np.array([np.nan, -np.nan, quiet_nan_with_payload, np.inf, -np.inf, -0.0])
    for name, column in cases.items():
        if column.dtype == np.float64:
            where = rng.random(count) < 0.002
            column[where] = rng.choice(specials, int(where.sum()))
    return cases


def scalar_records(cases, count, raw=False):
    return [flat(tarvex_lug.analyze(raw=raw, **{name: column[k] for name, column in cases.items()}))
            for k in range(count)]


@pytest.mark.parametrize("raw", [False, True], ids=["checked", "raw"])
def test_vectorised_equals_scalar_over_100000_cases(raw):
    count = 100_000
    cases = varied_cases(count)
    names = RECORD_NAMES if raw else NAMES
    arrays = tarvex_lug.analyze(raw=raw, **cases)
    assert list(arrays) == list(names)
    assert all(a.shape == (count,) for a in arrays.values())
    assert arrays["load_mode"].dtype == np.int32 and arrays["margin"].dtype == np.float64
    assert array_difference(names, arrays, scalar_records(cases, count, raw)) is None
    if not raw:  # the varied cases reach every status
        assert set(np.unique(arrays["status"])) == {int(s) for s in tarvex_lug.Status}
    # The same on one thread and on an odd number of them.
    for threads in (1, 3):
        again = tarvex_lug.analyze(threads=threads, raw=raw, **cases)
        assert all(np.array_equal(again[n], arrays[n], equal_nan=True) for n in names)


def broadcast_case(name):
    fty = np.array([60.0, 72.0, 95.0])
    angles = np.array([-20.0, 0.0, 10.0, 25.0])
    base = dict(WORKED_LUG)
    if name == "column by row":
        return dict(base, fty=fty[:, None], side_angle_1=angles), (3, 4)
    if name == "list":
        return dict(base, load_transverse_in=[-8, 0, 8.5]), (3,)
    if name == "zero-dimensional":
        return dict(base, ftu=np.array(100.0)), ()
    if name == "empty":
        return dict(base, ftu=np.zeros(0)), (0,)
    if name == "strided and transposed":
        grid = np.arange(24.0).reshape(4, 6)
        return dict(base, load_axial_in=grid.T[::2], load_transverse_in=grid.T[::2] / 3), (3, 4)
    if name == "other dtypes":
        return dict(base, ftu=np.array([90, 100, 110], dtype=np.int64),
                    thickness=np.array([0.4, 0.5, 0.6], dtype=np.float32),
                    hole_dia=np.array([0.9, 1.0, 1.1], dtype=">f8"),
                    load_mode=np.array([1.0, 7.0, 1.0])), (3,)
    if name == "switch as array":
        return dict(base, load_magnitude_in=21.5, load_angle_in=30.0,
                    load_mode=np.array([0, 1, 2], dtype=np.uint8)), (3,)
    raise KeyError(name)


@pytest.mark.parametrize("name", ["column by row", "list", "zero-dimensional", "empty",
                                  "strided and transposed", "other dtypes", "switch as array"])
def test_broadcasting(name):
    inputs, shape = broadcast_case(name)
    arrays = tarvex_lug.analyze(**inputs)
    assert all(a.shape == shape for a in arrays.values())
    broadcast = {k: np.broadcast_to(np.asarray(v), shape) for k, v in inputs.items()}
    records = [flat(tarvex_lug.analyze(**{k: v[index].item() for k, v in broadcast.items()}))
               for index in np.ndindex(*shape)]
    assert array_difference(NAMES, arrays, records) is None


def test_inputs_are_not_changed():
    ftu = np.array([90.0, 100.0])
    tarvex_lug.analyze(**dict(WORKED_LUG, ftu=ftu))
    assert ftu.tolist() == [90.0, 100.0] and ftu.flags.writeable


doubles = st.floats(allow_nan=True, allow_infinity=True, width=64)
switches = st.integers(-2 ** 31, 2 ** 31 - 1) | st.sampled_from([0, 1])


@settings(max_examples=200, deadline=None)
@given(st.fixed_dictionaries({name: (switches if name in ("load_mode", "geometry_mode",
                                                          "k_override_mode") else doubles)
                              for name in tarvex_lug.INPUT_NAMES}))
def test_any_inputs_same_as_scalar(inputs):
    arrays = tarvex_lug.analyze(**{k: [v] for k, v in inputs.items()})
    assert array_difference(NAMES, arrays, [flat(tarvex_lug.analyze(**inputs))]) is None
