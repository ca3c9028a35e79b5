"""The package as `cmake --install` puts it into a prefix: imported from
outside the build tree, it loads the prefix's library."""

import os
import pathlib
import subprocess
import sys

PREFIX = pathlib.Path(os.environ["TARVEX_LUG_PREFIX"])
PACKAGE = PREFIX / os.environ["TARVEX_LUG_PYTHON_DIR"] / "tarvex_lug"

PROGRAM = """
import tarvex_lug
r = tarvex_lug.analyze(ftu=100, fty=72, ductility_k1=10000, ductility_k2=0.03,
                       hole_dia=1, head_radius=1.2, thickness=0.5, hole_offset_axial=0.17,
                       side_angle_1=10, side_angle_2=10, margin_factor_1=1.15,
                       margin_factor_2=1.1, load_axial_in=20, load_transverse_in=8)
print(tarvex_lug.__file__)
print(f"margin of safety: {r.margin:.6f}")
with open("/proc/self/maps") as maps:
    print(*sorted({line.split()[-1] for line in maps if "libtarvex_lug" in line}))
"""


def test_files_installed():
    names = {p.name for p in PACKAGE.iterdir()}
    assert {"__init__.py", "__init__.pyi", "_core.pyi", "py.typed"} <= names
    assert any(n.startswith("_core.") and n.endswith(".so") for n in names)


def test_import_from_the_prefix(tmp_path):
    env = {k: v for k, v in os.environ.items() if k not in ("LD_LIBRARY_PATH",)}
    env["PYTHONPATH"] = str(PACKAGE.parent)
    run = subprocess.run([sys.executable, "-c", PROGRAM], cwd=tmp_path, env=env,
                         capture_output=True, text=True, check=False)
    assert run.returncode == 0, run.stderr
    module, margin, *library = run.stdout.splitlines()
    assert pathlib.Path(module).is_relative_to(PACKAGE)
    assert margin == "margin of safety: 0.640334"
    libdir = (PREFIX / os.environ["TARVEX_LUG_LIBDIR"]).resolve()
    if library and library[0]:  # a shared library: the prefix's own
        assert all(pathlib.Path(path).resolve().parent == libdir
                   for path in library[0].split()), library
