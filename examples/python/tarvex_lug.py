"""Binding the library's C interface from a foreign-function interface, here
Python's ctypes: an example for hosts that can only call C (spreadsheet
macros, Fortran, C#, another language's FFI), standard library only.

This is not the Python interface. That is the package tarvex_lug (python/,
installed with the library): native, vectorised over numpy arrays, with
named codes and checked inputs. This file has the package's name, so a
script in this folder (worked_lug.py) imports it instead of the package.

    import tarvex_lug
    record = tarvex_lug.analyze(ftu=100, fty=72, ductility_k1=10000,
                                ductility_k2=0.03, hole_dia=1,
                                head_radius=1.2, thickness=0.5,
                                load_axial_in=20, load_transverse_in=8)
    print(record["margin"])

Inputs go by name (the fields of tarvex_lug_inputs in tarvex/lug_c.h); any
left out keeps the library's default (tarvex_lug_default_inputs). The
material, the outline (ftu, fty, ductility_k1, ductility_k2, hole_dia,
head_radius, thickness) and the two load inputs that load_mode reads have no
default and must be given; without load_mode, the load inputs given set it
(load_magnitude_in and load_angle_in: 0, load_axial_in and
load_transverse_in: 1), as in the command-line tool. The result is a dict of the 65
record fields in record order: floats, and load_mode as an int. No units are
converted and no value is checked: NaN and infinities pass through.

The shared library is taken from the `library=` argument, else from the
environment variable TARVEX_LUG_LIBRARY, else from the system's loader search
(LD_LIBRARY_PATH, the run path, the linker cache, ...). Only the standard
library is used.
"""

import ctypes
import ctypes.util
import difflib
import math
import numbers
import operator
import os
import sys

__all__ = ["INPUT_NAMES", "RESULT_NAMES", "analyze", "default_inputs",
           "load_library"]

# The two records of tarvex/lug_c.h, field for field. Every field is a
# double except the int32 ones named here.
_INT32_FIELDS = frozenset(("load_mode", "geometry_mode", "k_override_mode"))

_INPUT_FIELDS = """
    ftu fty ductility_k1 ductility_k2
    ftu_factor_bearing ftu_factor_tension fty_factor_bearing fty_factor_tension
    hole_dia head_radius thickness hole_offset_axial hole_offset_lateral
    side_angle_1 side_angle_2 margin_factor_1 margin_factor_2
    load_mode load_magnitude_in load_angle_in load_axial_in load_transverse_in
    kbr_adjust_pct kt_adjust_pct ktr_adjust_pct geometry_mode k_override_mode
    user_ligament_1 user_section_45_2 user_ligament_2 user_head_section
    user_section_45_1 user_a_dist user_e_dist user_width
    kbr_override kt_override ktr_override
""".split()

_RESULT_FIELDS = """
    ftu fty ductility_k1 ductility_k2
    ftu_factor_bearing ftu_factor_tension fty_factor_bearing fty_factor_tension
    hole_dia head_radius thickness hole_offset_axial hole_offset_lateral
    side_angle_1 side_angle_2 margin_factor_1 margin_factor_2
    kbr_adjust_pct kt_adjust_pct ktr_adjust_pct load_mode
    load_magnitude load_angle load_axial load_transverse
    width a_over_d d_over_w d_over_t e_over_d
    ligament_1 section_45_2 ligament_2 head_section section_45_1
    h_av hav_over_d e_dist a_dist
    kbr kbr_ftu p_bru kbr_regime kbr_basis
    kt kt_ftu p_tu kt_basis yield_ratio ductility_ratio
    ktr ktr_ftu p_tru ktr_basis
    p_axial axial_mode r_axial r_transverse margin margin_case
    side1_flank reserved_a side2_flank head_case reserved_b
""".split()


def _ctype(name):
    return ctypes.c_int32 if name in _INT32_FIELDS else ctypes.c_double


class Inputs(ctypes.Structure):
    """struct tarvex_lug_inputs."""
    _fields_ = [(name, _ctype(name)) for name in _INPUT_FIELDS]


class Result(ctypes.Structure):
    """struct tarvex_lug_result."""
    _fields_ = [(name, _ctype(name)) for name in _RESULT_FIELDS]


INPUT_NAMES = tuple(_INPUT_FIELDS)
RESULT_NAMES = tuple(_RESULT_FIELDS)

# The load inputs that each load_mode reads; any other mode reads none.
_LOAD_INPUTS_READ = {
    0: frozenset(("load_magnitude_in", "load_angle_in")),
    1: frozenset(("load_axial_in", "load_transverse_in")),
}
_LOAD_INPUTS = frozenset().union(*_LOAD_INPUTS_READ.values())

_INT32_MIN, _INT32_MAX = -2 ** 31, 2 ** 31 - 1

# The library's file names by the loader's conventions: the one of this
# interface version (0.1) first, then the development link.
if sys.platform == "win32":
    _LIBRARY_NAMES = ("tarvex_lug.dll",)
elif sys.platform == "darwin":
    _LIBRARY_NAMES = ("libtarvex_lug.0.1.dylib", "libtarvex_lug.dylib")
else:
    _LIBRARY_NAMES = ("libtarvex_lug.so.0.1", "libtarvex_lug.so")


class _Library:
    """One loaded tarvex-lug shared library with its functions bound."""

    def __init__(self, path):
        self.path = path
        dll = ctypes.CDLL(path)
        try:
            self._default_inputs = dll.tarvex_lug_default_inputs
            self._analyze_inputs = dll.tarvex_lug_analyze_inputs
        except AttributeError as error:
            raise OSError(f"{path} is not a tarvex-lug library with the C "
                          f"interface: {error}") from None
        self._default_inputs.argtypes = []
        self._default_inputs.restype = Inputs
        self._analyze_inputs.argtypes = [ctypes.POINTER(Inputs)]
        self._analyze_inputs.restype = Result
        defaults = self._default_inputs()
        self.defaults = {name: getattr(defaults, name) for name in INPUT_NAMES}
        # Required: the inputs without a default, which the library marks NaN.
        self._no_default = frozenset(
            name for name, value in self.defaults.items()
            if isinstance(value, float) and math.isnan(value))

    def analyze(self, inputs):
        unknown = [name for name in inputs if name not in self.defaults]
        if unknown:
            raise TypeError("; ".join(_unknown_message(n) for n in unknown))
        missing = [name for name in INPUT_NAMES
                   if name in self._no_default - _LOAD_INPUTS
                   and name not in inputs]
        load_mode = inputs.get("load_mode")
        if load_mode is None:
            if missing:
                raise TypeError("analyze() missing required input(s): "
                                + ", ".join(missing))
            load_mode = _load_mode_from(inputs)
            inputs = dict(inputs, load_mode=load_mode)
        read = _LOAD_INPUTS_READ.get(load_mode, frozenset())
        missing += [name for name in INPUT_NAMES
                    if name in self._no_default & read and name not in inputs]
        if missing:
            raise TypeError(f"analyze() missing required input(s) for "
                            f"load_mode {load_mode}: {', '.join(missing)}")
        record = Inputs(**self.defaults)
        for name, value in inputs.items():
            if name in _INT32_FIELDS:
                value = _int32(name, value)
            else:
                value = _double(name, value)
            setattr(record, name, value)
        result = self._analyze_inputs(ctypes.byref(record))
        return {name: getattr(result, name) for name in RESULT_NAMES}


def _load_mode_from(inputs):
    # Without load_mode, the form in which the load is given sets it.
    given = [mode for mode, names in sorted(_LOAD_INPUTS_READ.items())
             if any(name in inputs for name in names)]
    if len(given) == 1:
        return given[0]
    if given:
        raise TypeError("analyze() got the load both as magnitude and angle "
                        "and as components: give load_mode (0 magnitude and "
                        "angle, 1 components)")
    raise TypeError("analyze() got no load: give load_magnitude_in and "
                    "load_angle_in, or load_axial_in and load_transverse_in "
                    "(or a load_mode other than 0 and 1 for no load)")


def _unknown_message(name):
    message = f"analyze() got an unknown input {name!r}"
    close = difflib.get_close_matches(name, INPUT_NAMES, n=1)
    return message + (f" (did you mean {close[0]!r}?)" if close else "")


def _double(name, value):
    # ctypes would take True as 1.0 and raise a bare OverflowError for an
    # integer beyond a double.
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise TypeError(f"input {name} must be a number, not "
                        f"{type(value).__name__}")
    try:
        return float(value)
    except OverflowError:
        raise ValueError(f"input {name} = {str(value)[:20]}... does not fit a "
                         f"double") from None


def _int32(name, value):
    # ctypes would wrap an out-of-range integer silently.
    if isinstance(value, bool):
        raise TypeError(f"input {name} must be an integer, not bool")
    try:
        value = operator.index(value)
    except TypeError:
        raise TypeError(f"input {name} must be an integer, not "
                        f"{type(value).__name__}") from None
    if not _INT32_MIN <= value <= _INT32_MAX:
        raise ValueError(f"input {name} = {value} is outside the 32-bit range")
    return value


_loaded = {}


def load_library(library=None):
    """The library at `library` (a path), else at $TARVEX_LUG_LIBRARY, else
    the one the system's loader finds. Each is loaded once."""
    if library is None:
        library = os.environ.get("TARVEX_LUG_LIBRARY") or None
    key = os.fspath(library) if library is not None else None
    if key not in _loaded:
        _loaded[key] = _open(key)
    return _loaded[key]


def _open(path):
    if path is not None:
        try:
            return _Library(path)
        except OSError as error:
            raise OSError(f"cannot load the tarvex-lug library {path}: "
                          f"{error}") from None
    candidates = list(_LIBRARY_NAMES)
    found = ctypes.util.find_library("tarvex_lug")
    if found:
        candidates.append(found)
    errors = []
    for name in candidates:
        try:
            return _Library(name)
        except OSError as error:
            errors.append(str(error))
    raise OSError("cannot find the tarvex-lug library; pass library=<path> "
                  "or set TARVEX_LUG_LIBRARY (tried: " + "; ".join(errors) +
                  ")")


def default_inputs(library=None):
    """The library's default inputs by name; NaN marks an input that has no
    default."""
    return dict(load_library(library).defaults)


def analyze(*, library=None, **inputs):
    """The complete analysis of one lug: a dict of the 65 record fields."""
    return load_library(library).analyze(inputs)
