"""Tables of load cases: a pandas DataFrame in, one out. pandas is imported
only here, when a table is analysed."""

import numpy as np

from ._inputs import INPUT_NAMES, unknown_message


def analyze_table(frame, *, threads=None, raw=False, compression="refuse"):
    """The check of every row of `frame`, whose columns are input names (any
    left out take their defaults, as in analyze(); a NaN cell is a NaN
    input): a DataFrame with the same index, the 65 record fields, then the
    check as the tool's CSV writes it (status and governing by name,
    reserve_factor, findings as their names joined by ";", empty when none)
    and each allowable on both bases. raw=True: the 65 fields of the
    analysis alone. compression: as for analyze()."""
    import pandas as pd

    from . import RECORD_NAMES, RESULT_NAMES, _analyze
    from ._result import Governing, Status, findings_in

    if not isinstance(frame, pd.DataFrame):
        raise TypeError(f"analyze_table() takes a pandas DataFrame, not "
                        f"{type(frame).__name__}")
    columns = list(frame.columns)
    for column in columns:
        if not isinstance(column, str) or column not in INPUT_NAMES:
            raise TypeError(unknown_message(column, "column"))
    if len(set(columns)) != len(columns):
        twice = next(c for c in columns if columns.count(c) > 1)
        raise ValueError(f"column {twice!r} appears more than once")

    def locate(index):
        return f", row {index[0]} (index {frame.index[index[0]]!r})"

    inputs = {column: frame[column].to_numpy() for column in columns}
    fields = _analyze(inputs, threads, raw, locate, compression)  # every input an array: a dict
    names = RECORD_NAMES if raw else RESULT_NAMES
    data = {name: np.asarray(fields[name]) for name in names}
    if not raw:
        data["status"] = _named(pd, data["status"], Status)
        data["governing"] = _named(pd, data["governing"], Governing)
        masks, where = np.unique(data["findings"], return_inverse=True)
        words = [";".join(f.name.lower() for f in findings_in(m)) for m in masks]
        # Plain strings: categories would differ from one table to the next.
        data["findings"] = np.array(words, dtype=object)[where.reshape(-1)]
    return pd.DataFrame(data, index=frame.index, columns=list(names))


def _named(pd, codes, cls):
    members = list(cls)
    return pd.Categorical.from_codes(np.searchsorted([int(m) for m in members], codes),
                                     categories=[m.name.lower() for m in members])
