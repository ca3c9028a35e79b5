"""Tables of load cases: a pandas DataFrame in, one out. pandas is imported
only here, when a table is analysed."""

import numpy as np

from ._inputs import INPUT_NAMES, unknown_message


def analyze_table(frame, *, threads=None):
    """The analysis of every row of `frame`, whose columns are input names
    (any left out take their defaults, as in analyze()): a DataFrame with the
    same index and the 65 record fields as columns."""
    import pandas as pd

    from . import RECORD_NAMES, _analyze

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
    fields = _analyze(inputs, threads, locate)  # every input an array: a dict
    return pd.DataFrame({name: np.asarray(fields[name]) for name in RECORD_NAMES},
                        index=frame.index, columns=list(RECORD_NAMES))

