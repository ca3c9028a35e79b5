"""The inputs of an analysis: names, defaults and the checks that turn what
a caller passes into the doubles and 32-bit switches of the C interface.

Every name, default and the required mark come from the library's field
list (tarvex/lug_fields.h) through the native module, and which inputs a
case needs (the load form, the straight-lug form) from its case model
(tarvex/lug_case.h): nothing of either is restated here.
"""

import math
import numbers

import numpy as np

from . import _core, _units

INPUT_NAMES = tuple(row[0] for row in _core.INPUTS)
INPUT_MEANINGS = {row[0]: row[6] for row in _core.INPUTS}
#: The library's defaults (tarvex_lug_default_inputs); NaN where required.
DEFAULTS = {row[0]: row[5] for row in _core.INPUTS}

_INDEX = {name: i for i, name in enumerate(INPUT_NAMES)}
_SWITCHES = frozenset(row[0] for row in _core.INPUTS if row[1])
_REQUIRED = frozenset(row[0] for row in _core.INPUTS if row[4])
_DEFAULT_VALUES = tuple(DEFAULTS[name] for name in INPUT_NAMES)

#: The straight-lug form: width W and edge distance e (hole centre to free
#: end) in place of head_radius and hole_offset_axial; parallel sides.
STRAIGHT_NAMES = ("width", "edge_distance")
#: The text that names a case; passed through, never analysed.
IDENTITY_NAMES = ("case", "lug", "part", "title", "analyst", "notes")
_CASE_INDEX = {name: i for i, name in enumerate(_core.CASE_NAMES)}
_LOAD_INPUTS = frozenset(("load_magnitude_in", "load_angle_in", "load_axial_in",
                          "load_transverse_in"))
_MEANINGS = dict(INPUT_MEANINGS, width="width W of a straight lug",
                 edge_distance="edge distance e of a straight lug, hole centre to free end")

_INT32_MIN, _INT32_MAX = -2 ** 31, 2 ** 31 - 1
_SHOWN = 40        # characters of a name or value shown in a message


def shown(value):
    """A value for a message: its repr, control characters escaped, cut
    short when long."""
    text = value if isinstance(value, str) else repr(value)
    if len(text) > _SHOWN:
        text = text[:_SHOWN] + "..."
    return repr(text) if isinstance(value, str) else text


def nearest_input(name):
    """The input name nearest to `name` (the library's edit distance), or
    None when it is too long to compare."""
    if not isinstance(name, str):
        return None
    return _core.nearest_name(name)


def unknown_message(name, what="input"):
    message = f"unknown {what} {shown(name)}"
    near = nearest_input(name)
    return message + (f" (did you mean {near!r}?)" if near else "")


def _is_array(value):
    return (isinstance(value, (np.ndarray, list, tuple))
            or (hasattr(value, "__array__") and not isinstance(value, np.generic)))


# --- One value ---

def _too_big(name, value, where):
    return ValueError(f"input {name!r}{where}: {shown(value)} does not fit a double "
                      f"(magnitude above 1.8e308)")


def _real(name, value, where=""):
    kind = type(value)
    if kind is float:
        return value
    if kind is int:
        try:
            return float(value)
        except OverflowError:
            raise _too_big(name, value, where) from None
    if isinstance(value, (bool, np.bool_)):
        raise TypeError(f"input {name!r}{where}: {value!r} is a boolean, not a number")
    if isinstance(value, float):  # also numpy's float64
        return float(value)
    if (isinstance(value, (str, bytes))
            or (isinstance(value, numbers.Complex) and not isinstance(value, numbers.Real))
            or not hasattr(type(value), "__float__")):
        raise TypeError(f"input {name!r}{where}: {shown(value)} is not a number "
                        f"({type(value).__name__})")
    try:
        with np.errstate(over="raise"):
            real = float(value)
    except (OverflowError, FloatingPointError):
        real = math.inf
    except (TypeError, ValueError) as error:
        raise TypeError(f"input {name!r}{where}: {shown(value)} is not a number "
                        f"({error})") from None
    if math.isinf(real) and real != value:
        raise _too_big(name, value, where)
    return real


def _switch(name, value, where=""):
    if type(value) is int and _INT32_MIN <= value <= _INT32_MAX:
        return value
    if isinstance(value, (bool, np.bool_)):
        raise TypeError(f"input {name!r}{where}: {value!r} is a boolean, not a number")
    if isinstance(value, numbers.Integral):
        integer = int(value)
    else:
        real = _real(name, value, where)
        if not real.is_integer():
            raise ValueError(f"input {name!r}{where}: {shown(value)} is not a whole number "
                             f"({INPUT_MEANINGS[name]})")
        integer = int(real)
    if not _INT32_MIN <= integer <= _INT32_MAX:
        raise ValueError(f"input {name!r}{where}: {shown(value)} is outside the "
                         f"32-bit integer range of a switch")
    return integer


def _scalar(name, value, where=""):
    return (_switch if name in _SWITCHES else _real)(name, value, where)


# --- Arrays ---

def _first(mask):
    return tuple(int(i) for i in np.argwhere(mask)[0])


def _at(index, locate):
    return locate(index) if locate else f", element {index}"


def _array(name, value, locate=None):
    """`value` as a float64 array (int32 for a switch), or an error naming
    the input and the first element at fault."""
    # A list goes element by element, so that True in [72, True] is not
    # taken as 1.
    array = np.asarray(value, dtype=object if isinstance(value, (list, tuple)) else None)
    kind = array.dtype.kind
    switch = name in _SWITCHES
    if kind == "b":
        raise TypeError(f"input {name!r}: an array of booleans is not numbers")
    if kind == "O":
        converted = [_scalar(name, v, _at(np.unravel_index(k, array.shape), locate))
                     for k, v in enumerate(array.flat)]
        return np.array(converted, dtype=np.int32 if switch else np.float64).reshape(array.shape)
    if kind not in "iuf":
        raise TypeError(f"input {name!r}: an array of {array.dtype} is not numbers")
    if not switch:
        if array.dtype == np.float64 and array.dtype.isnative:
            return array
        with np.errstate(over="ignore", invalid="ignore"):
            real = array.astype(np.float64)
        if kind == "f" and array.dtype.itemsize > 8:
            too_big = np.isinf(real) & ~np.isinf(array)
            if too_big.any():
                index = _first(too_big)
                raise _too_big(name, array[index], _at(index, locate))
        return real
    if kind == "f":
        with np.errstate(invalid="ignore"):
            not_whole = ~np.isfinite(array) | (array != np.trunc(array))
        if not_whole.any():
            index = _first(not_whole)
            raise ValueError(f"input {name!r}{_at(index, locate)}: {shown(array[index].item())} "
                             f"is not a whole number ({INPUT_MEANINGS[name]})")
    if array.size:
        outside = (array < _INT32_MIN) | (array > _INT32_MAX)
        if outside.any():
            index = _first(outside)
            raise ValueError(f"input {name!r}{_at(index, locate)}: {shown(array[index].item())} "
                             f"is outside the 32-bit integer range of a switch")
    return array.astype(np.int32)


# --- All inputs ---

def _scalar_modes(value):
    """The distinct values of load_mode (None when it is not given)."""
    if value is None:
        return [None]
    if isinstance(value, np.ndarray):
        return [int(mode) for mode in np.unique(value)]
    return [int(value)]


def _first_nonzero(value):
    if isinstance(value, np.ndarray):
        nonzero = value[value != 0]
        return float(nonzero.flat[0]) if nonzero.size else 0.0
    return float(value)


def _fault_error(fault, where=""):
    status, name, other, mode, inferred, value, message = fault
    # The library names inputs in double quotes; Python's messages in single.
    error = ValueError if status == 9 else TypeError
    return error(where + message.replace('"', "'"))


def case_fault(given, load_mode=None, side_angle_1=0.0, side_angle_2=0.0):
    """What the library's case model finds wrong with a case of which the
    names `given` are given: None, or (status, name, other, load_mode,
    inferred, value, message); and the load_mode the load form sets when
    load_mode is not given (else None)."""
    return _core.case_fault(sorted(_CASE_INDEX[n] for n in given), load_mode,
                            side_angle_1, side_angle_2)


def _complete(given, load_mode, side_angles=(0.0, 0.0)):
    """Raises when the case lacks an input or contradicts itself; gives the
    load mode to use when none was given (None when it was)."""
    names = set(given)
    inferred = None
    for mode in _scalar_modes(load_mode):
        missing = []
        while True:
            fault, inferred = case_fault(names, mode, *side_angles)
            if (fault is None or fault[0] != _core.CASE_MISSING
                    or _core.CASE_NAMES[fault[1]] in _LOAD_INPUTS):
                break
            missing.append(_core.CASE_NAMES[fault[1]])
            names.add(missing[-1])
        if missing:
            raise TypeError("missing required input " + ", ".join(
                f"{name!r} ({_MEANINGS[name]})" for name in missing))
        if fault is not None:
            raise _fault_error(fault)
    return inferred


def straight_outline(width, edge_distance):
    """head_radius and hole_offset_axial of a straight lug, from the
    library (scalars or arrays that broadcast)."""
    w, e = np.broadcast_arrays(np.asarray(width, dtype=np.float64),
                               np.asarray(edge_distance, dtype=np.float64))
    radius, offset = _core.straight_outline(w, e)
    if radius.ndim == 0:
        return float(radius), float(offset)
    return radius, offset


def prepare(inputs, locate=None, complete=True, units=None):
    """The 38 values for the native module, in order, and the broadcast
    shape of the arrays among them (None when all are scalars). The
    straight-lug form (width, edge_distance) stands for head_radius and
    hole_offset_axial. With complete=False the caller has completed the case
    already (analyze_table does, row by row). With `units` (a Units), a
    value may carry its own unit ("100 ksi") and the loads, in its force
    unit, are brought into the consistent one the analysis runs in."""
    values = list(_DEFAULT_VALUES)
    arrays = {}
    straight = {}
    for name, value in inputs.items():
        i = _INDEX.get(name)
        if i is None and name not in STRAIGHT_NAMES:
            raise TypeError(unknown_message(name))
        value = _units.with_units(name, value, units, locate)
        if type(value) is not float and _is_array(value):
            if i is None:
                straight[name] = _array_real(name, value, locate)
                continue
            arrays[name] = _array(name, value, locate)
            values[i] = arrays[name]
        elif i is None:
            straight[name] = _real(name, value)
        else:
            values[i] = _scalar(name, value)
    if complete:
        sides = (_first_nonzero(values[_INDEX["side_angle_1"]]),
                 _first_nonzero(values[_INDEX["side_angle_2"]]))
        inferred = _complete(inputs.keys(), values[_INDEX["load_mode"]]
                             if "load_mode" in inputs else None, sides)
        if inferred is not None:
            values[_INDEX["load_mode"]] = inferred
    if len(straight) == 2:
        radius, offset = straight_outline(straight["width"], straight["edge_distance"])
        for name, value in (("head_radius", radius), ("hole_offset_axial", offset)):
            values[_INDEX[name]] = value
            if isinstance(value, np.ndarray):
                arrays[name] = value
    if units is not None and not units.consistent:
        for name, kind in _units.INPUT_KIND.items():
            if kind == 1 and name in _INDEX:
                i = _INDEX[name]
                values[i] = _units.force(values[i], units, True)
                if name in arrays:
                    arrays[name] = values[i]
    if not arrays:
        return values, None
    try:
        shape = np.broadcast_shapes(*(a.shape for a in arrays.values()))
    except ValueError:
        raise ValueError("the input arrays do not broadcast together: " + ", ".join(
            f"{name} {a.shape}" for name, a in arrays.items())) from None
    for name, array in arrays.items():
        values[_INDEX[name]] = np.broadcast_to(array, shape)
    return values, shape


def _array_real(name, value, locate):
    """A length of the straight form as a float64 array."""
    array = np.asarray(value, dtype=object if isinstance(value, (list, tuple)) else None)
    if array.dtype.kind == "O":
        return np.array([_real(name, v, _at(np.unravel_index(k, array.shape), locate))
                         for k, v in enumerate(array.flat)],
                        dtype=np.float64).reshape(array.shape)
    if array.dtype.kind not in "iuf":
        raise TypeError(f"input {name!r}: an array of {array.dtype} is not numbers")
    return array.astype(np.float64)
