# Sourced by the other scripts: installs, with apt-get, whatever the build
# needs and this machine lacks. Nothing is installed when all is present.
tarvex_packages=(cmake ninja-build g++ make binutils libgtest-dev libbenchmark-dev pkg-config nlohmann-json3-dev libcli11-dev libfmt-dev libcsv-dev libboost-dev chromium poppler-utils
  python3-dev python3-numpy pybind11-dev python3-pybind11 python3-pytest python3-hypothesis
  python3-pandas python3-dask python3-distributed python3-setuptools python3-wheel python3-venv)

tarvex_install_missing() {
  local missing=()
  local package
  for package in "${tarvex_packages[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
      || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}" >&2
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# tarvex_build <build dir> [cmake options...]: configure and build.
tarvex_build() {
  local dir=$1
  shift
  cmake -S "$tarvex_root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  cmake --build "$dir" --parallel
}

tarvex_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
