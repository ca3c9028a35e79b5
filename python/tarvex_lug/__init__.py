"""tarvex_lug: the static strength analysis of a pin-loaded lug.

    import tarvex_lug
    r = tarvex_lug.analyze(ftu=100, fty=72, ductility_k1=10000, ductility_k2=0.03,
                           hole_dia=1, head_radius=1.2, thickness=0.5,
                           hole_offset_axial=0.17, side_angle_1=10, side_angle_2=10,
                           margin_factor_1=1.15, margin_factor_2=1.1,
                           load_axial_in=20, load_transverse_in=8)
    r.margin            # 0.6403...
    r.axial_mode        # AxialMode.TENSION; r.axial_mode.words: "net tension governs"

Inputs go by name, the names of the command-line tool (INPUT_NAMES; their
defaults in DEFAULTS, NaN where an input is required). The material
(ftu, fty, ductility_k1, ductility_k2), the outline (hole_dia, head_radius,
thickness) and the two load inputs that load_mode reads must be given;
without load_mode, the load form given sets it (magnitude and angle: 0,
components: 1). No units are converted: use any consistent set, angles in
degrees.

Every result goes through the library's engineering check: its status
says whether a margin is claimed, its findings what a checker would flag
(r.status, r.governing, r.reserve_factor, r.findings). Give any inputs as
numpy arrays and they broadcast against each other and the scalars; the
result is then a dict of arrays, one per field, computed on all cores
(threads=N to choose) without holding the interpreter lock. analyze_table()
does the same for a pandas DataFrame of inputs.
"""

import os

import numpy as np

from . import _core
from ._inputs import DEFAULTS, INPUT_NAMES, prepare
from ._result import (CHECK_DTYPE, CHECK_NAMES, CODE_OF_FIELD, CODES, COMPRESSIONS,
                      RECORD_DTYPE, RECORD_NAMES, RESULT_NAMES, Finding, FindingReport,
                      Governing, Result, Severity, Status, compression_setting, findings_in)
from ._study import STUDIED_INPUTS, Solution, SolveStatus, solve, sweep
from ._table import analyze_table

Basis = CODES["Basis"]
Regime = CODES["Regime"]
AxialMode = CODES["AxialMode"]
MarginCase = CODES["MarginCase"]
Flank = CODES["Flank"]
HeadCase = CODES["HeadCase"]
LoadMode = CODES["LoadMode"]
GeometryMode = CODES["GeometryMode"]
FactorSource = CODES["FactorSource"]

__all__ = [
    "INPUT_NAMES", "RECORD_NAMES", "CHECK_NAMES", "RESULT_NAMES", "RECORD_DTYPE",
    "CHECK_DTYPE", "DEFAULTS", "CODE_OF_FIELD", "Result", "FindingReport",
    "analyze", "analyze_table", "solve", "sweep", "cores", "findings_in",
    "Solution", "SolveStatus", "STUDIED_INPUTS", "COMPRESSIONS",
    "Status", "Governing", "Severity", "Finding",
    "Basis", "Regime", "AxialMode", "MarginCase", "Flank", "HeadCase",
    "LoadMode", "GeometryMode", "FactorSource",
]


def cores():
    """The number of cores this process may run on: the vectorised call's
    default number of threads."""
    try:
        return len(os.sched_getaffinity(0))
    except (AttributeError, OSError):
        return os.cpu_count() or 1


def _threads(threads):
    if threads is None:
        return cores()
    if isinstance(threads, bool) or not isinstance(threads, int):
        raise TypeError(f"threads must be a whole number, not {type(threads).__name__}")
    if threads < 1:
        raise ValueError(f"threads must be at least 1, not {threads}")
    return min(threads, 4096)


def _analyze(inputs, threads, raw, locate=None, compression="refuse"):
    count = _threads(threads)
    setting = compression_setting(compression)
    values, shape = prepare(inputs, locate)
    if shape is None:
        if raw:
            return Result(_core.analyze_one(values))
        return Result(check=_core.check_one(values, setting))
    if raw:
        records = np.empty(shape, RECORD_DTYPE)
        _core.analyze_arrays(values, shape, count, records)
        return {name: records[name] for name in RECORD_NAMES}
    checks = np.empty(shape, CHECK_DTYPE)
    _core.check_arrays(values, shape, count, checks, setting)
    return {name: checks[name] for name in RESULT_NAMES}


def analyze(*, threads=None, raw=False, compression="refuse", **inputs):
    """The check of one lug, from its inputs by name: a Result with the
    record of the analysis as performed, the status, the governing mode, the
    reserve factor, the findings and each allowable on both strength bases.
    No margin is claimed (NaN) unless the status is Status.CHECKED.

    When any input is an array (or a list), the inputs broadcast together
    and the result is a dict of arrays of the broadcast shape, one per field
    of RESULT_NAMES (float64; load_mode, status and governing int32, findings
    a uint64 mask: findings_in() names them), element for element equal to
    the scalar call's. With raw=True the analysis alone runs on the inputs as
    given, as the library's analyze entry gives it: the 65 record fields and
    no check.

    compression: what the check does with an axial component toward the
    base: "refuse" (no margin, status OUTSIDE_METHOD) or "as_tension"
    (analysed as the tensile component of the same size, with the warning
    compression_analysed_as_tension: buckling and a base cut away behind
    the hole stay the user's to check).

    Unknown names, booleans, values that are not numbers or do not fit a
    double, switches that are not 32-bit whole numbers and missing required
    inputs raise TypeError or ValueError naming the input."""
    if not isinstance(raw, bool):
        raise TypeError(f"raw must be True or False, not {type(raw).__name__}")
    return _analyze(inputs, threads, raw, compression=compression)
