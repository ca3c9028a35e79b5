"""setuptools glue for `pip install --no-build-isolation .`: the package's
Python files come from python/tarvex_lug/, the native module and the type
stubs from a CMake build of this source tree in the build's temporary
directory. The library is linked in statically, so the installed package
needs no libtarvex_lug.so beside it. Needs cmake and a C++20 compiler
(Ninja when present); builds for the interpreter that runs pip."""

import os
import pathlib
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

SOURCE = pathlib.Path(__file__).resolve().parents[1]
# Where setuptools and CMake build: out of the way of a CMake build in build/.
BUILD_BASE = pathlib.Path(os.environ.get("TARVEX_LUG_PIP_BUILD_DIR", SOURCE / "build-pip"))


def _version():
    text = (SOURCE / "CMakeLists.txt").read_text()
    return re.search(r"project\(TarvexLug\s+VERSION\s+([0-9.]+)", text).group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build = pathlib.Path(self.build_temp).resolve() / "cmake"
        configure = [
            "cmake", "-S", str(SOURCE), "-B", str(build),
            "-DCMAKE_BUILD_TYPE=Release", "-DBUILD_SHARED_LIBS=OFF",
            "-DTARVEX_LUG_PYTHON=ON", f"-DTARVEX_LUG_PYTHON_EXECUTABLE={sys.executable}",
            "-DTARVEX_LUG_TEST=OFF", "-DTARVEX_LUG_BENCH=OFF", "-DTARVEX_LUG_TOOLS=OFF",
            "-DTARVEX_LUG_INSTALL=OFF",
        ]
        if shutil.which("ninja"):
            configure += ["-G", "Ninja"]
        subprocess.run(configure, check=True)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", "4")
        subprocess.run(["cmake", "--build", str(build), "--target", "tarvex_lug_python",
                        "--parallel", jobs], check=True)
        built = build / "python" / "tarvex_lug"
        target = pathlib.Path(self.get_ext_fullpath(ext.name)).parent
        target.mkdir(parents=True, exist_ok=True)
        for path in built.iterdir():
            if path.name.startswith("_core.") or path.suffix == ".pyi" or path.name == "py.typed":
                shutil.copy2(path, target / path.name)


def setup_package():
    BUILD_BASE.mkdir(parents=True, exist_ok=True)
    setup(
        version=_version(),
        packages=["tarvex_lug"],
        package_dir={"": os.path.relpath(SOURCE / "python", pathlib.Path.cwd())},
        package_data={"tarvex_lug": ["py.typed", "*.pyi"]},
        ext_modules=[Extension("tarvex_lug._core", sources=[])],
        cmdclass={"build_ext": CMakeBuild},
        zip_safe=False,
        options={"build": {"build_base": str(BUILD_BASE)},
                 "egg_info": {"egg_base": str(BUILD_BASE)}},
    )
