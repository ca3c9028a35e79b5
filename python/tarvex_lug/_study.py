"""Studies of one lug: the value of one input that gives a target margin,
and sweeps of one or two inputs over a grid. Every margin is the checked
one; a value at which the check claims no margin is never a solution."""

import enum
import math

import numpy as np

from . import _core
from ._inputs import INPUT_NAMES, _real, _switch, prepare, unknown_message
from ._result import Governing, Result, Status, compression_setting, findings_in

#: The inputs that may be solved for or swept.
STUDIED_INPUTS = tuple(getattr(_core, "STUDIED_INPUTS", ()))
_INDEX = {name: i for i, name in enumerate(INPUT_NAMES)}

SolveStatus = enum.IntEnum("SolveStatus", [(n.upper(), v) for v, n in
                                           getattr(_core, "SOLVE_STATUS_NAMES", ())],
                           module=__name__.rsplit(".", 1)[0])


def _studied(name, what):
    if not isinstance(name, str) or name not in _INDEX:
        raise TypeError(unknown_message(name))
    if name not in STUDIED_INPUTS:
        raise ValueError(f"{what} {name!r}: only these inputs may be studied: "
                         + ", ".join(STUDIED_INPUTS))
    return _INDEX[name]


def _one_lug(inputs, what):
    values, shape = prepare(inputs)
    if shape is not None:
        raise TypeError(f"{what}() studies one lug: give every input as a number")
    return values


class Solution:
    """The outcome of solve(): `status` (SolveStatus), `value` (NaN unless
    SOLVED) with its checked `margin` and `governing` mode, how the margin
    crossed the target (`crossings`, `direction` +1 rising / -1 falling,
    `jump` when it steps across between two neighbouring doubles), the range
    searched with the margin and status at each end, and `check`, the Result
    at the value (at lo when there is no solution). Within the method:
    `method_edge` when the value is the edge of the region without a
    warning, and `set_aside`, the findings that bound that region."""

    __slots__ = ("input", "status", "value", "margin", "governing", "rule", "crossings",
                 "direction", "jump", "iterations", "evaluations", "lo", "hi", "margin_lo",
                 "margin_hi", "status_lo", "status_hi", "check", "method_edge", "set_aside")

    def __init__(self, input, fields):
        self.input = input
        self.status = SolveStatus(fields["status"])
        self.governing = Governing(fields["governing"])
        self.status_lo = Status(fields["status_lo"])
        self.status_hi = Status(fields["status_hi"])
        self.rule = "nearest_zero" if fields["rule"] == 1 else "least_value"
        for name in ("value", "margin", "crossings", "direction", "jump", "iterations",
                     "evaluations", "lo", "hi", "margin_lo", "margin_hi"):
            setattr(self, name, fields[name])
        self.check = Result(check=fields["check"])
        self.method_edge = bool(fields["method_edge"])
        self.set_aside = findings_in(fields["set_aside_findings"])

    def __repr__(self):
        return (f"Solution({self.input}={self.value!r}, status={self.status!r}, "
                f"margin={self.margin!r}, governing={self.governing!r})")


def solve(input, target_margin=0.0, *, lo=None, hi=None, scan_points=None,
          within_method=False, compression="refuse", **inputs):
    """The value of `input` at which the checked margin of the lug given by
    `inputs` equals `target_margin`, every other input as given: the least
    thickness, diameter, strength, offset or angle that meets the target, or
    the largest load or margin factor the lug takes. lo and hi bound the
    search (both left out: the library's default range from the lug's own
    value). A Solution; status NO_SOLUTION when the target is not met in the
    range. within_method=True: only where the check raises no warning either
    (the least value that meets the target without one). compression: as
    for analyze(). Raises ValueError when the input cannot be solved for in
    this lug's modes or the range is not a range."""
    if not isinstance(within_method, bool):
        raise TypeError(f"within_method must be True or False, not "
                        f"{type(within_method).__name__}")
    setting = compression_setting(compression)
    position = _studied(input, "solve for")
    target = _real("target_margin", target_margin)
    if (lo is None) != (hi is None):
        raise TypeError("solve(): give both lo and hi, or neither")
    bounds = (math.nan, math.nan) if lo is None else (_real("lo", lo), _real("hi", hi))
    points = 0 if scan_points is None else _switch("scan_points", scan_points)
    values = _one_lug(inputs, "solve")
    fields = _core.solve(values, position, target, bounds[0], bounds[1], points, setting,
                         within_method)
    if fields["status"] == SolveStatus.BAD_REQUEST:
        raise ValueError(f"cannot solve for {input!r}: the lug's modes do not read it, or "
                         f"the target or the range {bounds[0]!r} .. {bounds[1]!r} is not "
                         f"finite and ordered")
    return Solution(input, fields)


def _axis(axis, what):
    try:
        name, lo, hi, count = axis
    except (TypeError, ValueError):
        raise TypeError(f"sweep(): {what} is (input name, lo, hi, count), not "
                        f"{axis!r}") from None
    count = _switch(f"{what} count", count)
    if count < 1:
        raise ValueError(f"sweep(): {what} count must be at least 1, not {count}")
    return name, (_studied(name, f"sweep {what}"), _real(f"{what} lo", lo),
                  _real(f"{what} hi", hi), count)


def sweep(x, y=None, *, threads=None, compression="refuse", **inputs):
    """The checked margin of the lug given by `inputs` over a grid: x (and
    y) are (input name, lo, hi, count), count values evenly spaced from lo to
    hi, both ends exact. A dict of arrays, shape (count_y, count_x), or
    (count_x,) without y: the two inputs' values ("x", "y"), "margin" (NaN
    unless the status is CHECKED), "status", "governing" and "findings" (a
    mask, as in the vectorised analyze()). Runs on all cores. compression: as
    for analyze()."""
    from . import _threads
    setting = compression_setting(compression)
    x_name, x_axis = _axis(x, "x")
    y_name, y_axis = _axis(y, "y") if y is not None else (None, None)
    if y_name == x_name:
        raise ValueError(f"sweep(): x and y are the same input {x_name!r}")
    values = _one_lug(inputs, "sweep")
    points = _core.sweep(values, x_axis, y_axis, _threads(threads), setting)
    if points is None:
        raise ValueError(f"sweep(): the lug's modes do not read {x_name!r}"
                         + (f" or {y_name!r}" if y_name else "")
                         + ", or an axis's ends are not finite")
    shape = (y_axis[3], x_axis[3]) if y_axis else (x_axis[3],)
    names = ("x", "y", "margin", "status", "governing", "findings")
    grid = {name: array.reshape(shape) for name, array in zip(names, points)}
    grid["inputs"] = (x_name, y_name)
    return grid
