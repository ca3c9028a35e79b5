"""The result of one analysis and the codes it holds, named."""

import enum
import html
import math
from collections.abc import Mapping

import numpy as np

from . import _core
from ._inputs import shown

RECORD_NAMES = tuple(row[0] for row in _core.RECORD)
RECORD_MEANINGS = {row[0]: row[3] for row in _core.RECORD}
RECORD_UNITS = {row[0]: row[2] for row in _core.RECORD}
_RECORD_INDEX = {name: i for i, name in enumerate(RECORD_NAMES)}


def _layout_dtype(layout):
    size, fields = layout
    return np.dtype({"names": [f[0] for f in fields], "formats": [f[1] for f in fields],
                     "offsets": [f[2] for f in fields], "itemsize": size})


#: One tarvex_lug_result as a numpy structured dtype: the vectorised call
#: fills an array of these in place and hands out its fields as views.
RECORD_DTYPE = _layout_dtype(_core.RECORD_LAYOUT)


class _Code(enum.IntEnum):
    """A code of the record, named; compares equal to the double the record
    holds (Basis.YIELD == 2.0)."""

    @property
    def words(self):
        """The code in words, as the tool's reports say it."""
        return _core.code_words(type(self)._kind, float(self.value))


def _make_codes():
    codes, of_field = {}, {}
    for enum_name, kind, values, fields in _core.CODE_KINDS:
        cls = _Code(enum_name, [(name, int(value)) for name, value, _ in values],
                    module=__name__.rsplit(".", 1)[0])
        cls._kind = kind
        cls.__doc__ = "; ".join(f"{name} = {int(value)}: {words}"
                                for name, value, words in values)
        codes[enum_name] = cls
        for field in fields:
            of_field[field] = cls
    return codes, of_field


CODES, CODE_OF_FIELD = _make_codes()
# Record field index -> {exact value: member}, for the fields that hold codes.
_CODE_MEMBERS = {_RECORD_INDEX[field]: {float(m.value): m for m in cls}
                 for field, cls in CODE_OF_FIELD.items() if field in _RECORD_INDEX}


def _named(record):
    values = list(record)
    for i, members in _CODE_MEMBERS.items():
        values[i] = members.get(values[i], values[i])
    return tuple(values)


class Result(Mapping):
    """The record of one analysis: its 65 fields as attributes and by name
    (result.margin, result["margin"]), in record order. Fields that hold a
    code give the IntEnum member that names it (Basis.YIELD), which compares
    equal to the record's double; `raw` gives the record exactly as the
    library returned it."""

    __slots__ = ("_record", "_values")

    def __init__(self, record):
        self._record = tuple(record)
        self._values = _named(self._record)

    def __getitem__(self, name):
        try:
            return self._values[_RECORD_INDEX[name]]
        except (KeyError, TypeError):
            raise KeyError(f"no record field {shown(name)}") from None

    def __iter__(self):
        return iter(RECORD_NAMES)

    def __len__(self):
        return len(RECORD_NAMES)

    @property
    def raw(self):
        """The record as plain floats (load_mode an int), in record order."""
        return dict(zip(RECORD_NAMES, self._record))

    def __eq__(self, other):
        if isinstance(other, Result):
            return self._record == other._record
        return NotImplemented

    __hash__ = None

    def __repr__(self):
        return (f"Result(margin={self.margin!r}, margin_case={self.margin_case!r}, "
                f"axial_mode={self.axial_mode!r})")

    def _repr_html_(self):
        return result_html(self)


def _field_property(i, name):
    return property(lambda self: self._values[i],
                    doc=f"{RECORD_MEANINGS[name]} ({RECORD_UNITS[name].lower()})")


for _i, _name in enumerate(RECORD_NAMES):
    setattr(Result, _name, _field_property(_i, _name))
del _i, _name


# --- Jupyter ---

def _number(value, signed=False):
    if isinstance(value, float) and math.isnan(value):
        return "NaN"
    return f"{value:+.6g}" if signed else f"{value:.6g}"


def _words(value):
    words = getattr(value, "words", None)
    return words if words else f"code {value!r}"


def result_html(result):
    """A small HTML table: the margin, what gave it, the governing axial
    allowable and the three allowables with their strength bases."""
    rows = [
        ("margin of safety", _number(result.margin, signed=True), _words(result.margin_case)),
        ("axial allowable", _number(result.p_axial), _words(result.axial_mode)),
        ("shear-bearing allowable", _number(result.p_bru), _words(result.kbr_basis)),
        ("net-tension allowable", _number(result.p_tu), _words(result.kt_basis)),
        ("transverse allowable", _number(result.p_tru), _words(result.ktr_basis)),
        ("load ratios", f"axial {_number(result.r_axial)}, "
                        f"transverse {_number(result.r_transverse)}", ""),
    ]
    body = "".join(
        f"<tr><th style=\"text-align:left\">{html.escape(label)}</th>"
        f"<td style=\"text-align:right\">{html.escape(value)}</td>"
        f"<td style=\"text-align:left\">{html.escape(note)}</td></tr>"
        for label, value, note in rows)
    return (f"<table class=\"tarvex-lug\"><caption>lug analysis</caption>"
            f"{body}</table>")
