#!/usr/bin/env bash
# Builds the library and the command-line tool, then analyses the bundled
# worked lug (examples/worked_lug.json) and prints its report.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/deps.sh"
tarvex_install_missing
log=$(mktemp)
trap 'rm -f "$log"' EXIT
tarvex_build "$tarvex_root/build" >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
"$tarvex_root/build/tools/tarvex-lug" "$tarvex_root/examples/worked_lug.json"
