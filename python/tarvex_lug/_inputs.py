"""The inputs of an analysis: names, defaults and the checks that turn what
a caller passes into the doubles and 32-bit switches of the C interface.

Every name, default and the required mark come from the library's field
list (tarvex/lug_fields.h) through the native module; nothing is listed
here by hand but the load inputs that each load_mode reads.
"""

import math
import numbers

import numpy as np

from . import _core

INPUT_NAMES = tuple(row[0] for row in _core.INPUTS)
INPUT_MEANINGS = {row[0]: row[6] for row in _core.INPUTS}
#: The library's defaults (tarvex_lug_default_inputs); NaN where required.
DEFAULTS = {row[0]: row[5] for row in _core.INPUTS}

_INDEX = {name: i for i, name in enumerate(INPUT_NAMES)}
_SWITCHES = frozenset(row[0] for row in _core.INPUTS if row[1])
_REQUIRED = frozenset(row[0] for row in _core.INPUTS if row[4])
_DEFAULT_VALUES = tuple(DEFAULTS[name] for name in INPUT_NAMES)

# The load inputs that each load_mode reads; any other mode reads none.
_LOAD_READ = {
    0: ("load_magnitude_in", "load_angle_in"),
    1: ("load_axial_in", "load_transverse_in"),
}
_LOAD_INPUTS = frozenset(name for names in _LOAD_READ.values() for name in names)
_ALWAYS_REQUIRED = tuple(name for name in INPUT_NAMES
                         if name in _REQUIRED and name not in _LOAD_INPUTS)

_INT32_MIN, _INT32_MAX = -2 ** 31, 2 ** 31 - 1
_SHOWN = 40        # characters of a name or value shown in a message
_SUGGESTED = 64    # names longer than this get no "did you mean"


def shown(value):
    """A value for a message: its repr, control characters escaped, cut
    short when long."""
    text = value if isinstance(value, str) else repr(value)
    if len(text) > _SHOWN:
        text = text[:_SHOWN] + "..."
    return repr(text) if isinstance(value, str) else text


def _distance(a, b):
    # Edits (insert, delete, substitute, swap two neighbours), case ignored.
    a, b = a.lower(), b.lower()
    previous2, previous = None, list(range(len(b) + 1))
    for i in range(1, len(a) + 1):
        row = [i] + [0] * len(b)
        for j in range(1, len(b) + 1):
            row[j] = min(previous[j] + 1, row[j - 1] + 1,
                         previous[j - 1] + (a[i - 1] != b[j - 1]))
            if (i > 1 and j > 1 and a[i - 1] == b[j - 2]
                    and a[i - 2] == b[j - 1]):
                row[j] = min(row[j], previous2[j - 2] + 1)
        previous2, previous = previous, row
    return previous[len(b)]


def nearest_input(name):
    """The input name nearest to `name`, or None when it is too long to
    compare."""
    if not isinstance(name, str) or len(name) > _SUGGESTED:
        return None
    return min(INPUT_NAMES, key=lambda valid: _distance(name, valid))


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

def _modes(value):
    """The load modes among the values of load_mode."""
    if isinstance(value, np.ndarray):
        return [mode for mode in _LOAD_READ if (value == mode).any()]
    return [value] if value in _LOAD_READ else []


def _complete(given, load_mode):
    """Raises when a required input is missing; gives the load mode to use
    when none was given (None when it was)."""
    missing = [name for name in _ALWAYS_REQUIRED if name not in given]
    if missing:
        raise TypeError("missing required input " + ", ".join(
            f"{name!r} ({INPUT_MEANINGS[name]})" for name in missing))
    inferred = None
    why = ""
    if load_mode is None:
        forms = [mode for mode, names in _LOAD_READ.items()
                 if any(name in given for name in names)]
        if len(forms) > 1:
            raise TypeError("the load is given both as magnitude and angle and as "
                            "components: give load_mode (0 magnitude and angle, "
                            "1 components)")
        if not forms:
            raise TypeError("no load given: give load_magnitude_in and load_angle_in, or "
                            "load_axial_in and load_transverse_in (or a load_mode other "
                            "than 0 and 1 for no load)")
        inferred = load_mode = forms[0]
        why = " (the load form given sets load_mode)"
    for mode in _modes(load_mode):
        missing = [name for name in _LOAD_READ[mode] if name not in given]
        if missing:
            raise TypeError(f"missing required input {missing[0]!r} in load_mode {mode}"
                            f"{why}: {INPUT_MEANINGS[missing[0]]}")
    return inferred


def prepare(inputs, locate=None):
    """The 38 values for the native module, in order, and the broadcast
    shape of the arrays among them (None when all are scalars)."""
    values = list(_DEFAULT_VALUES)
    arrays = {}
    for name, value in inputs.items():
        i = _INDEX.get(name)
        if i is None:
            raise TypeError(unknown_message(name))
        if type(value) is not float and _is_array(value):
            arrays[name] = _array(name, value, locate)
            values[i] = arrays[name]
        else:
            values[i] = _scalar(name, value)
    inferred = _complete(inputs.keys(), values[_INDEX["load_mode"]]
                         if "load_mode" in inputs else None)
    if inferred is not None:
        values[_INDEX["load_mode"]] = inferred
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
