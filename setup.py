"""Builds the Python package with the project's CMake; see
python/setup_build.py."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "python"))

from setup_build import setup_package  # noqa: E402

setup_package()
