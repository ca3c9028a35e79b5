#!/usr/bin/env bash
# Differential run of the four exported functions: the library of a
# reference commit against the library of this source tree, over a large set
# of drawn lugs (see differential.cpp).
#
#   tests/differential/run.sh [cases] [seed]
#
# Environment: REFERENCE (commit, default 903e965), WORK (scratch directory,
# default a new one under /tmp, removed at the end unless KEEP=1), JOBS
# (parallel compile jobs, default 4), CXX.
set -euo pipefail

cases=${1:-1000000}
seed=${2:-20261222}
reference=${REFERENCE:-903e965}
jobs=${JOBS:-4}
cxx=${CXX:-c++}
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(git -C "$here" rev-parse --show-toplevel)
work=${WORK:-$(mktemp -d /tmp/tarvex-differential.XXXXXX)}
mkdir -p "$work"
if [[ "${KEEP:-0}" != 1 && -z "${WORK:-}" ]]; then
  trap 'rm -rf "$work"' EXIT
fi

build_library() {  # <source dir> <build dir>
  cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTARVEX_LUG_TEST=OFF -DTARVEX_LUG_BENCH=OFF -DTARVEX_LUG_TOOLS=OFF \
    -DTARVEX_LUG_INSTALL=OFF >"$2.configure.log"
  cmake --build "$2" --target tarvex_lug --parallel "$jobs" >"$2.build.log"
}

# The same program, compiled against each library.
build_program() {  # <source dir> <build dir> <output>
  "$cxx" -std=c++20 -O2 -ffp-contract=off -fno-fast-math -Wall -Wextra -Wpedantic \
    -I"$1/include" "$here/differential.cpp" -L"$2" -ltarvex_lug \
    -Wl,-rpath,"$2" -o "$3"
}

rm -rf "$work/reference-src"
mkdir -p "$work/reference-src"
git -C "$source_dir" archive "$reference" | tar -x -C "$work/reference-src"
build_library "$work/reference-src" "$work/reference-build"
build_library "$source_dir" "$work/current-build"
build_program "$work/reference-src" "$work/reference-build" "$work/differential-reference"
build_program "$source_dir" "$work/current-build" "$work/differential-current"

echo "reference $reference ($(git -C "$source_dir" rev-parse --short "$reference")), current $(git -C "$source_dir" rev-parse --short HEAD)$(git -C "$source_dir" diff --quiet HEAD -- include src || echo ' with uncommitted changes')"
"$work/differential-reference" write "$cases" "$seed" "$work/reference.bin"
"$work/differential-current" write "$cases" "$seed" "$work/current.bin"
"$work/differential-current" compare "$work/reference.bin" "$work/current.bin"
