#!/usr/bin/env bash
# Installs what Ondix needs to build, test and run on Debian 12, then configures
# and builds it. Installs nothing when everything is already there.
set -euo pipefail

packages=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-qpa-plugins
          libgtest-dev googletest libbenchmark-dev fonts-dejavu-core
          qt6-translations-l10n qt6-svg-dev)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

build_dir=${BUILD_DIR:-build}
# The benchmarks are built too (they are off by default in CMake); later
# arguments can turn them off again.
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DONDIX_BENCHMARKS=ON "$@"
cmake --build "$build_dir" -j "$(nproc)"
