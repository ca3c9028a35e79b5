#!/usr/bin/env bash
# Redraws the pictures in docs/ from the example lugs with the built tool:
#   bash docs/make_pictures.sh [build dir]
# Needs rsvg-convert (Debian package librsvg2-bin) for the PNG.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
tool=${1:-$root/build}/tools/tarvex-lug
cd "$root"
for lug in worked_lug offset_converging_lug short_edge_lug; do
  "$tool" "examples/$lug.json" --svg "docs/$lug.svg" >/dev/null
done
"$tool" examples/clevis_joint.json --svg docs/clevis_example.svg >/dev/null
rsvg-convert -w 1240 docs/worked_lug.svg -o docs/worked_lug.png
