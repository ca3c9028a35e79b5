"""`pip install --no-build-isolation .` offline, into a fresh virtual
environment that sees the system's numpy: the package builds with the
project's CMake and imports from anywhere."""

import os
import pathlib
import subprocess
import sys

SOURCE = pathlib.Path(os.environ["TARVEX_LUG_SOURCE_DIR"])
WORK = pathlib.Path(os.environ["TARVEX_LUG_PIP_WORK"])


def test_pip_install_from_the_source_tree(tmp_path):
    venv = WORK / "venv"
    subprocess.run([sys.executable, "-m", "venv", "--clear", "--system-site-packages",
                    str(venv)], check=True)
    python = venv / "bin" / "python"
    env = {k: v for k, v in os.environ.items() if k not in ("PYTHONPATH", "LD_PRELOAD")}
    env.update(TARVEX_LUG_PIP_BUILD_DIR=str(WORK / "build"), CMAKE_BUILD_PARALLEL_LEVEL="4",
               PIP_NO_INDEX="1", PIP_DISABLE_PIP_VERSION_CHECK="1")
    run = subprocess.run([str(python), "-m", "pip", "install", "-q", "--no-build-isolation",
                          str(SOURCE)], env=env, capture_output=True, text=True, check=False)
    assert run.returncode == 0, run.stdout + run.stderr
    program = ("import tarvex_lug; print(tarvex_lug.__file__); "
               "print(round(tarvex_lug.analyze(ftu=100, fty=72, ductility_k1=10000, "
               "ductility_k2=0.03, hole_dia=1, head_radius=1.2, thickness=0.5, "
               "hole_offset_axial=0.17, side_angle_1=10, side_angle_2=10, "
               "margin_factor_1=1.15, margin_factor_2=1.1, load_axial_in=20, "
               "load_transverse_in=8).margin, 6))")
    run = subprocess.run([str(python), "-c", program], cwd=tmp_path, env=env,
                         capture_output=True, text=True, check=False)
    assert run.returncode == 0, run.stderr
    module, margin = run.stdout.split()
    assert pathlib.Path(module).is_relative_to(venv) and margin == "0.640334"
