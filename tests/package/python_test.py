"""The ctypes binding (examples/python/tarvex_lug.py) against the library
named by TARVEX_LUG_LIBRARY and the C header named by TARVEX_LUG_C_HEADER."""

import ctypes
import ctypes.util
import os
import re
import struct
import unittest

import tarvex_lug

LIBRARY = os.environ["TARVEX_LUG_LIBRARY"]
HEADER = os.environ["TARVEX_LUG_C_HEADER"]

WORKED_LUG = dict(
    ftu=100, fty=72, ductility_k1=10000, ductility_k2=0.03,
    hole_dia=1, head_radius=1.2, thickness=0.5, hole_offset_axial=0.17,
    side_angle_1=10, side_angle_2=10, margin_factor_1=1.15,
    margin_factor_2=1.1, load_mode=1, load_axial_in=20, load_transverse_in=8)

ALWAYS_REQUIRED = ["ftu", "fty", "ductility_k1", "ductility_k2", "hole_dia",
                   "head_radius", "thickness"]


def header_fields(struct_name):
    with open(HEADER) as f:
        text = f.read()
    body = re.search(r"typedef struct %s \{(.*?)\} %s;" % (struct_name,
                                                         struct_name),
                     text, re.S).group(1)
    types = {"double": ctypes.c_double, "int32_t": ctypes.c_int32}
    return [(name, types[kind]) for kind, name in
            re.findall(r"^\s*(double|int32_t)\s+(\w+);", body, re.M)]


def bits(record):
    return {name: struct.pack("<d", value) if isinstance(value, float) else value
            for name, value in record.items()}


def missing_inputs(error):
    return str(error).rsplit(": ", 1)[1].split(", ")


class Layout(unittest.TestCase):
    def test_records_are_those_of_the_c_header(self):
        for cls, name in ((tarvex_lug.Inputs, "tarvex_lug_inputs"),
                          (tarvex_lug.Result, "tarvex_lug_result")):
            with self.subTest(name):
                self.assertEqual(list(cls._fields_), header_fields(name))


class Analyze(unittest.TestCase):
    def test_worked_lug(self):
        record = tarvex_lug.analyze(library=LIBRARY, **WORKED_LUG)
        self.assertEqual(tuple(record), tarvex_lug.RESULT_NAMES)
        defaults = tarvex_lug.default_inputs(LIBRARY)
        for name in tarvex_lug.INPUT_NAMES:
            if name in record:  # echoed: what was given, else the default
                self.assertEqual(record[name],
                                 WORKED_LUG.get(name, defaults[name]), name)
        self.assertIs(type(record["load_mode"]), int)
        self.assertTrue(all(type(v) is float for k, v in record.items()
                            if k != "load_mode"))
        self.assertLessEqual(abs(record["margin"] - 0.640334), 5e-7)  # six digits

    def test_required_inputs_depend_on_the_load_mode(self):
        rows = [(0, ALWAYS_REQUIRED + ["load_magnitude_in", "load_angle_in"]),
                (1, ALWAYS_REQUIRED + ["load_axial_in", "load_transverse_in"]),
                (2, ALWAYS_REQUIRED)]
        for load_mode, required in rows:
            with self.subTest(load_mode=load_mode):
                with self.assertRaises(TypeError) as caught:
                    tarvex_lug.analyze(library=LIBRARY, load_mode=load_mode)
                self.assertEqual(missing_inputs(caught.exception), required)
        # The load inputs that the mode does not read may stay unset.
        given = {k: v for k, v in WORKED_LUG.items() if "load" not in k}
        tarvex_lug.analyze(library=LIBRARY, load_mode=0,
                           load_magnitude_in=21.5, load_angle_in=21.8, **given)
        tarvex_lug.analyze(library=LIBRARY, load_mode=2, **given)
        # Without load_mode, the load inputs given set it.
        polar = dict(given, load_magnitude_in=21.5, load_angle_in=21.8)
        components = dict(given, load_axial_in=20, load_transverse_in=8)
        self.assertEqual(tarvex_lug.analyze(library=LIBRARY, **polar)
                         ["load_mode"], 0)
        self.assertEqual(tarvex_lug.analyze(library=LIBRARY, **components)
                         ["load_mode"], 1)
        for inputs, message in ((dict(polar, **components), "both"),
                                (given, "no load"),
                                (dict(given, load_angle_in=21.8),
                                 "load_magnitude_in")):
            with self.subTest(message):
                with self.assertRaisesRegex(TypeError, message):
                    tarvex_lug.analyze(library=LIBRARY, **inputs)
        without_thickness = dict(WORKED_LUG)
        del without_thickness["thickness"]
        with self.assertRaises(TypeError) as caught:
            tarvex_lug.analyze(library=LIBRARY, **without_thickness)
        self.assertEqual(missing_inputs(caught.exception), ["thickness"])

    def test_bad_inputs(self):
        rows = [({"hole_diameter": 1}, TypeError, "did you mean 'hole_dia'"),
                ({"ftu": "100"}, TypeError, "ftu must be a number"),
                ({"load_mode": 1.0}, TypeError, "load_mode must be an integer"),
                ({"geometry_mode": 2 ** 31}, ValueError, "32-bit"),
                ({"k_override_mode": -2 ** 31 - 1}, ValueError, "32-bit")]
        for change, error, message in rows:
            with self.subTest(change=change):
                with self.assertRaisesRegex(error, re.escape(message)):
                    tarvex_lug.analyze(library=LIBRARY,
                                       **dict(WORKED_LUG, **change))


class Loading(unittest.TestCase):
    def test_environment_variable_names_the_library(self):
        self.assertEqual(tarvex_lug.load_library().path, LIBRARY)
        self.assertEqual(bits(tarvex_lug.analyze(**WORKED_LUG)),
                         bits(tarvex_lug.analyze(library=LIBRARY, **WORKED_LUG)))

    def test_a_library_that_cannot_be_loaded(self):
        missing = os.path.join(os.path.dirname(HEADER), "no-such-library.so")
        with self.assertRaisesRegex(OSError, re.escape(missing)):
            tarvex_lug.analyze(library=missing, **WORKED_LUG)
        libc = ctypes.util.find_library("c")
        if libc:
            with self.assertRaisesRegex(OSError, "not a tarvex-lug library"):
                tarvex_lug.load_library(libc)


if __name__ == "__main__":
    unittest.main(verbosity=2)
