#!/usr/bin/env bash
# Builds the library with warnings as errors and runs the whole test suite.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/deps.sh"
tarvex_install_missing
tarvex_build "$tarvex_root/build" -DTARVEX_LUG_WERROR=ON
ctest --test-dir "$tarvex_root/build" --output-on-failure --parallel "$(nproc)"
