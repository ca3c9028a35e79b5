#!/usr/bin/env bash
# Builds the library and runs the bundled worked example.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/deps.sh"
tarvex_install_missing
tarvex_build "$tarvex_root/build" >/dev/null
"$tarvex_root/build/examples/bearing_example"
