"""The double-shear joint (clevis): each lug at its share of the load, each
lug's yield at limit load, the bushings, the pin in shear and in bending,
and the least margin of them, from the library's joint check."""

import html
import math
from typing import NamedTuple

import numpy as np

from . import _core
from ._inputs import INPUT_NAMES, _is_array, _real, _switch, nearest_input, prepare
from ._result import Severity, Status, compression_setting

#: The joint's values by name, in the order the native module takes them.
JOINT_VALUES = tuple(_core.JOINT_VALUES)
#: The checks, by id (0 is "none").
JOINT_CHECKS = tuple(_core.JOINT_CHECKS)
_FINDINGS = {code: (name, severity, meaning)
             for code, name, severity, meaning in _core.JOINT_FINDINGS}
_INDEX = {name: i for i, name in enumerate(JOINT_VALUES)}

_SWITCHES = frozenset(["peaking_mode", "load_mode", "compression", "inner.load_mode", "outer.load_mode",
                       "inner.geometry_mode", "outer.geometry_mode",
                       "inner.k_override_mode", "outer.k_override_mode"])
_LOAD_KEYS = ("load_mode", "load_magnitude_in", "load_angle_in", "load_axial_in",
              "load_transverse_in")
_LUG_REQUIRED = ("ftu", "fty", "ductility_k1", "ductility_k2", "head_radius", "thickness")
_BUSHING_KEYS = ("outside_dia", "fcy", "length_on_pin", "length_on_lug")
_PIN_KEYS = {"diameter": "pin.diameter", "fsu": "pin.fsu", "ftu": "pin.ftu",
             "moment_ultimate": "pin.moment_ultimate", "bending_factor": "pin.bending_factor"}
_PEAKING = {"one": 0, "chart": 2, "chart_or_one": 3}
_PEAKING_GIVEN = 1


class JointFinding(NamedTuple):
    """One finding of the joint: its stable name, severity and sentence."""
    code: str
    severity: Severity
    message: str


class CheckMargin(NamedTuple):
    """One check: its status, allowable, load, factor and margin."""
    status: Status
    allowable: float
    load: float
    factor: float
    margin: float


def _defaults():
    values = {name: math.nan for name in JOINT_VALUES}
    for lug in ("inner", "outer"):
        for name, default in zip(INPUT_NAMES, (row[5] for row in _core.INPUTS)):
            values[f"{lug}.{name}"] = default
    values.update({"pin.bending_factor": 1.0, "gap": 0.0, "peaking_mode": 0,
                   "peaking_factor": 1.0, "load_mode": 0, "fitting_factor": 1.15,
                   "ultimate_factor": 1.5, "compression": 0})
    return values


def _value(name, value):
    if _is_array(value):
        array = np.asarray(value, dtype=np.float64)
        if name in _SWITCHES and not np.all(np.equal(np.mod(array, 1), 0)):
            raise ValueError(f"input {name!r}: not whole numbers")
        return array
    return _switch(name, value) if name in _SWITCHES else _real(name, value)


def _lug(prefix, lug, values):
    if not isinstance(lug, dict):
        raise TypeError(f"{prefix}: a dict of a lug's inputs, not {type(lug).__name__}")
    for key, value in lug.items():
        if key == "bushing":
            if not isinstance(value, dict):
                raise TypeError(f"{prefix}.bushing: a dict, not {type(value).__name__}")
            for bkey, bvalue in value.items():
                if bkey not in _BUSHING_KEYS:
                    raise ValueError(f"{prefix}.bushing: unknown key {bkey!r} "
                                     f"(a bushing has {', '.join(_BUSHING_KEYS)})")
                values[f"{prefix}.bushing.{bkey}"] = _value(f"{prefix}.bushing.{bkey}", bvalue)
            for needed in ("outside_dia", "fcy"):
                if needed not in value:
                    raise ValueError(f"{prefix}.bushing: {needed} is missing")
            continue
        if key not in INPUT_NAMES:
            raise ValueError(f"{prefix}: unknown input {key!r} "
                             f"(did you mean {nearest_input(key)!r}?)")
        if key in _LOAD_KEYS:
            raise ValueError(f"{prefix}.{key}: the load is the joint's (each lug takes its share)")
        if key == "margin_factor_1":
            raise ValueError(f"{prefix}.margin_factor_1: the joint's fitting_factor takes its place")
        values[f"{prefix}.{key}"] = _value(f"{prefix}.{key}", value)
    for key in _LUG_REQUIRED:
        if key == "head_radius" and lug.get("geometry_mode") == 1:
            continue
        if key not in lug:
            raise ValueError(f"{prefix}: {key} is missing")


def _inputs(inner, outer, pin, gap, peaking, fitting_factor, ultimate_factor, load):
    values = _defaults()
    _lug("inner", inner, values)
    _lug("outer", outer, values)
    if not isinstance(pin, dict):
        raise TypeError(f"pin: a dict, not {type(pin).__name__}")
    for key, value in pin.items():
        if key not in _PIN_KEYS:
            raise ValueError(f"pin: unknown key {key!r} (a pin has {', '.join(_PIN_KEYS)})")
        values[_PIN_KEYS[key]] = _value(_PIN_KEYS[key], value)
    for needed in ("diameter", "fsu"):
        if needed not in pin:
            raise ValueError(f"pin: {needed} is missing")
    if "moment_ultimate" in pin and "bending_factor" in pin:
        raise ValueError("pin: give moment_ultimate or bending_factor, not both")
    if "moment_ultimate" not in pin and "ftu" not in pin:
        raise ValueError("pin: ftu is needed for the bending factor (or give moment_ultimate)")
    values["gap"] = _value("gap", gap)
    if isinstance(peaking, str):
        if peaking not in _PEAKING:
            raise ValueError(f"peaking: 'one', 'chart', 'chart_or_one' or a number, "
                             f"not {peaking!r}")
        values["peaking_mode"] = _PEAKING[peaking]
    else:
        values["peaking_mode"] = _PEAKING_GIVEN
        values["peaking_factor"] = _value("peaking_factor", peaking)
    values["fitting_factor"] = _value("fitting_factor", fitting_factor)
    values["ultimate_factor"] = _value("ultimate_factor", ultimate_factor)
    given = {key: value for key, value in load.items() if value is not None}
    polar = "load_magnitude_in" in given or "load_angle_in" in given
    components = "load_axial_in" in given or "load_transverse_in" in given
    if "load_mode" not in given:
        if polar and components:
            raise ValueError("the load both as magnitude and angle and as components: "
                             "give load_mode or one form")
        given["load_mode"] = 1 if components else 0
    if given["load_mode"] == 0 and "load_magnitude_in" not in given:
        raise ValueError("load_magnitude_in is missing")
    given.setdefault("load_angle_in", 0.0)
    given.setdefault("load_axial_in", 0.0)
    given.setdefault("load_transverse_in", 0.0)
    for key, value in given.items():
        values[key] = _value(key, value)
    return values


class JointResult:
    """The check of one joint: status, least margin, the governing check,
    the joint's allowable load, every check's margin (checks) with its
    intermediate values (details) and the findings."""

    def __init__(self, d):
        self.status = Status(d["status"])
        self.governing = JOINT_CHECKS[d["governing"]]
        self.margin = d["margin"]
        self.load = d["load"]
        self.allowable_load = d["allowable_load"]
        self.checks = {name: CheckMargin(Status(m["status"]), m["allowable"], m["load"],
                                         m["factor"], m["margin"])
                       for name, m in d["checks"].items()}
        self.details = d["details"]
        self.findings = [JointFinding(_FINDINGS[code][0], Severity(_FINDINGS[code][1]), message)
                         for code, message in d["findings"]]

    def worst_first(self):
        """The checks' names, least margin first (those without one first)."""
        def key(name):
            m = self.checks[name].margin
            return (0, 0.0) if math.isnan(m) else (1, m)
        return sorted(self.checks, key=key)

    def __repr__(self):
        return (f"JointResult(status={self.status.name.lower()}, margin={self.margin!r}, "
                f"governing={self.governing!r}, allowable_load={self.allowable_load!r})")

    def _repr_html_(self):
        def number(v):
            return "none" if isinstance(v, float) and math.isnan(v) else f"{v:.6g}"
        rows = "".join(
            f"<tr><td>{html.escape(name)}</td><td>{number(c.allowable)}</td>"
            f"<td>{number(c.load)}</td><td>{number(c.factor)}</td>"
            f"<td>{'none' if math.isnan(c.margin) else f'{c.margin:+.4f}'}</td>"
            f"<td>{html.escape(c.status.name.lower())}</td></tr>"
            for name, c in ((n, self.checks[n]) for n in self.worst_first()))
        findings = "".join(
            f"<li><b>{html.escape(f.severity.name.lower())} {html.escape(f.code)}</b>: "
            f"{html.escape(f.message)}</li>" for f in self.findings)
        margin = "none" if math.isnan(self.margin) else f"{self.margin:+.4f}"
        return (f"<div><p><b>Double-shear joint</b>: {html.escape(self.status.name.lower())}, "
                f"margin {margin}, governing {html.escape(self.governing)}, allowable load "
                f"{number(self.allowable_load)}</p>"
                f"<table><tr><th>check</th><th>allowable</th><th>load</th><th>factor</th>"
                f"<th>margin</th><th>status</th></tr>{rows}</table>"
                + (f"<ul>{findings}</ul>" if findings else "") + "</div>")


def analyze_joint(inner, outer, pin, *, gap=0.0, peaking="one", fitting_factor=1.15,
                  ultimate_factor=1.5, load_mode=None, load_magnitude_in=None,
                  load_angle_in=None, load_axial_in=None, load_transverse_in=None,
                  compression="refuse", threads=None):
    """The check of a double-shear joint: two identical outer lugs (outer)
    on one inner lug (inner), one pin. inner and outer are dicts of a lug's
    inputs by name, without the load and margin_factor_1, with an optional
    "bushing" dict (outside_dia, fcy, length_on_pin, length_on_lug); each
    lug's hole is its bushing's outside diameter, else the pin's. pin: a dict
    of diameter, fsu, ftu and moment_ultimate or bending_factor (default 1).
    peaking: "one", "chart", "chart_or_one" or a number. The joint load is
    given as for a lug; the inner lug takes it, each outer lug half.

    A JointResult; when any value is an array, the values broadcast and the
    result is a dict of arrays: status, governing (check id), margin, load,
    allowable_load, findings (a bit mask of the joint's findings) and, per
    check name, "<name>_margin" and "<name>_status" (NaN and status 0 for a
    check the joint has not, such as a bushing left out). compression, as for
    analyze, is the lug checks' setting: "refuse" or "as_tension"."""
    from . import _threads  # the package's rule for the thread count
    load = {"load_mode": load_mode, "load_magnitude_in": load_magnitude_in,
            "load_angle_in": load_angle_in, "load_axial_in": load_axial_in,
            "load_transverse_in": load_transverse_in}
    values = _inputs(inner, outer, pin, gap, peaking, fitting_factor, ultimate_factor, load)
    values["compression"] = compression_setting(compression)
    ordered = [values[name] for name in JOINT_VALUES]
    if not any(isinstance(v, np.ndarray) for v in ordered):
        return JointResult(_core.joint_check_one([float(v) for v in ordered]))
    arrays = np.broadcast_arrays(*[np.asarray(v, dtype=np.float64) for v in ordered])
    shape = arrays[0].shape
    table = np.ascontiguousarray(np.stack([a.reshape(-1) for a in arrays], axis=1))
    out = _core.joint_check_arrays(table, _threads(threads))
    result = {key: out[key].reshape(shape)
              for key in ("status", "governing", "margin", "load", "allowable_load", "findings")}
    for check_id, name in enumerate(JOINT_CHECKS):
        if check_id == 0:
            continue
        present = out["check_present"][:, check_id] != 0
        result[f"{name}_margin"] = np.where(present, out["check_margin"][:, check_id],
                                            np.nan).reshape(shape)
        result[f"{name}_status"] = out["check_status"][:, check_id].reshape(shape)
    return result


_TOP_COLUMNS = ("gap", "fitting_factor", "ultimate_factor") + _LOAD_KEYS


def analyze_joint_table(frame, *, threads=None):
    """analyze_joint over a pandas DataFrame, one joint per row: the columns
    named as the tool's CSV table of joints (inner.thickness,
    inner.bushing.fcy, outer.ftu, pin.diameter, gap, peaking, the load
    values; a bushing's outside_dia NaN in a row: no bushing there). A
    "case" column is left aside. Returns a DataFrame of the vectorised
    result's columns, on the frame's index."""
    import pandas as pd
    inner, outer, pin, top = {}, {}, {}, {}
    peaking = "one"
    for column in frame.columns:
        if column == "case":
            continue
        values = frame[column].to_numpy()
        parts = str(column).split(".")
        if parts[0] in ("inner", "outer"):
            lug = inner if parts[0] == "inner" else outer
            if len(parts) == 3 and parts[1] == "bushing":
                lug.setdefault("bushing", {})[parts[2]] = values
            elif len(parts) == 2:
                lug[parts[1]] = values
            else:
                raise ValueError(f"column {column!r}: inner.<input> or inner.bushing.<value>")
        elif parts[0] == "pin" and len(parts) == 2:
            pin[parts[1]] = values
        elif column == "peaking":
            words = {v for v in values if isinstance(v, str)}
            if words and len(words) == len(values) and len(words) == 1:
                peaking = words.pop()
            elif not words:
                peaking = values.astype(np.float64)
            else:
                raise ValueError("column 'peaking': one of 'one', 'chart', 'chart_or_one' "
                                 "for every row, or numbers")
        elif column in _TOP_COLUMNS:
            top[column] = values
        else:
            raise ValueError(f"unknown column {column!r}")
    result = analyze_joint(inner, outer, pin, peaking=peaking, threads=threads, **top)
    if not isinstance(result, dict):  # a frame of one column of scalars
        raise ValueError("a table of joints needs its values as columns")
    return pd.DataFrame(result, index=frame.index)


def lug_yield(*, ultimate_factor=1.5, compression="refuse", **inputs):
    """A lone lug's permanent set at limit load, beside its ultimate margin:
    the lug by its inputs as for analyze (scalars), the limit load its load
    over ultimate_factor. A dict: status (a Status) and margin of the yield
    check, its allowable, load and factor, the intermediate values (pu_min,
    x, yield_factor, p_yield, ...), ultimate_status and ultimate_margin (the
    lug check's), and the yield check's findings by name."""
    values, shape = prepare(inputs)
    if shape is not None:
        raise TypeError("lug_yield takes scalars; use analyze_joint for arrays of joints")
    d = _core.lug_yield_one(values, _real("ultimate_factor", ultimate_factor),
                            compression_setting(compression))
    d["status"] = Status(d["status"])
    d["ultimate_status"] = Status(d["ultimate_status"])
    d["findings"] = [_FINDINGS[code][0] for code in d["findings"]]
    return d
