"""Shared by the Python tests: the worked lug and the rule by which two
records are the same."""

import math
import struct

import numpy as np
import pytest

# A 1.0 hole in a 0.5 thick lug with a 1.2 head radius, the hole 0.17 toward
# the base, both flanks at 10 degrees, loaded by 20 axial and 8 transverse;
# ftu 100, fty 72.
WORKED_LUG = dict(
    ftu=100, fty=72, ductility_k1=10000, ductility_k2=0.03,
    hole_dia=1, head_radius=1.2, thickness=0.5, hole_offset_axial=0.17,
    side_angle_1=10, side_angle_2=10, margin_factor_1=1.15,
    margin_factor_2=1.1, load_mode=1, load_axial_in=20, load_transverse_in=8)

# Fields 0..20 echo the inputs: bit for bit, NaN payloads included. In the
# others one NaN may differ from another in sign and payload.
ECHOED = 21


def bits(value):
    if isinstance(value, (int, np.integer)) and not isinstance(value, bool):
        return ("int", int(value))
    return ("double", struct.unpack("<Q", struct.pack("<d", float(value)))[0])


def same_value(position, a, b):
    if position >= ECHOED and isinstance(a, float) and isinstance(b, float) \
            and math.isnan(a) and math.isnan(b):
        return True
    return bits(a) == bits(b)


def flat(result):
    """A result as the vectorised call gives each element: the record's raw
    values, then (when checked) status, governing and the findings mask as
    integers, the reserve factor and the allowables as floats."""
    values = result.raw
    if result.checked:
        for name in result.keys():
            if name not in values:
                value = result[name]
                if name == "findings":
                    value = sum(1 << int(report.code) for report in value)
                values[name] = int(value) if name in ("status", "governing") else value
    return values


def record_difference(names, a, b):
    """The first field in which records a and b differ, or None."""
    for position, name in enumerate(names):
        if not same_value(position, a[name], b[name]):
            return f"{name}: {a[name]!r} != {b[name]!r}"
    return None


def array_difference(names, arrays, records):
    """The first (field, element) where the arrays of a vectorised call and
    the records of scalar calls differ, or None."""
    for position, name in enumerate(names):
        column = np.asarray(arrays[name]).reshape(-1)
        expected = np.array([r[name] for r in records], dtype=column.dtype)
        if column.dtype.kind == "f":
            same = column.view(np.uint64) == expected.view(np.uint64)
            if position >= ECHOED:
                same |= np.isnan(column) & np.isnan(expected)
        else:
            same = column == expected
        if not same.all():
            k = int(np.argmin(same))
            return f"{name}[{k}]: {column[k]!r} != {expected[k]!r}"
    return None


@pytest.fixture
def worked_lug():
    return dict(WORKED_LUG)
