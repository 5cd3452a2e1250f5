#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing Qor needs, and only
# those that are missing. Quiet and quick when everything is already there, so
# run.sh and test.sh call it every time.
set -euo pipefail

# Everything Qor needs from Debian, in one place.
PACKAGES=(
  build-essential      # g++, make, libc headers
  cmake
  ninja-build
  libgtest-dev         # GoogleTest
  libgmock-dev         # GoogleMock
  libbenchmark-dev     # Google Benchmark (bench/)
  clang                # libFuzzer targets (fuzz/)
  libclang-rt-14-dev   # clang's fuzzer and sanitizer runtimes
  zlib1g-dev           # PNG pictures (picture/)
  libxml2-dev          # the picture tests read SVG back
)

# The Python module qor (python/) and its tests: pybind11 and the headers of
# Debian's Python 3, NumPy (the module's arrays), pytest, Dask's distributed
# scheduler (qor.dask and its test) and pandas (records as a DataFrame);
# matplotlib draws the worked example's pictures (docs/python-example.py).
PYTHON_PACKAGES=(
  pybind11-dev
  python3-dev
  python3-numpy
  python3-pytest
  python3-distributed
  python3-pandas
  python3-matplotlib
)
PACKAGES+=("${PYTHON_PACKAGES[@]}")

# The GUI: wxWidgets 3.2 on GTK 3 with its OpenGL part, OpenGL/GLU/freeglut,
# and a virtual display (Xvfb) for the GUI tests and benchmarks.
GUI_PACKAGES=(
  libwxgtk3.2-dev
  libwxgtk-gl3.2-1
  libgl-dev
  libglu1-mesa-dev
  freeglut3-dev
  xvfb
  xauth
  fonts-dejavu-core   # a font for the virtual display
)
PACKAGES+=("${GUI_PACKAGES[@]}")

# The install check (tools/check-install.sh): the freedesktop validators, the
# Debian package tools, and xdotool to see the installed Qor's window.
INSTALL_CHECK_PACKAGES=(
  desktop-file-utils  # desktop-file-validate
  appstream           # appstreamcli validate
  shared-mime-info    # update-mime-database
  libxml2-utils       # xmllint
  dpkg-dev            # dpkg-shlibdeps, for the package's Depends
  xdotool
)
PACKAGES+=("${INSTALL_CHECK_PACKAGES[@]}")

missing=()
for package in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  if [[ "$status" != *" ok installed" ]]; then
    missing+=("$package")
  fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

# Root on a fresh machine installs directly; anyone else goes through sudo.
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo_cmd=(sudo)
  else
    echo "deps.sh: missing packages (${missing[*]}) and not root; run this script as root." >&2
    exit 1
  fi
fi

echo "deps.sh: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
