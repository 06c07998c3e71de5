#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need, only when some are missing.
set -euo pipefail

packages=(
  cmake g++ ninja-build pkg-config
  qt6-base-dev
  libjpeg62-turbo-dev libpng-dev libtiff-dev
  libpoppler-qt6-dev poppler-utils
  libsane-dev libsane1
  libbenchmark-dev
  xvfb xauth
  fonts-dejavu-core
  desktop-file-utils appstream groff-base dpkg-dev file
  clang libclang-rt-14-dev
  clang-format python3
  pybind11-dev python3-dev python3-distributed python3-pandas python3-pytest
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "install-deps: missing packages (${missing[*]}) and neither root nor sudo is available" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
