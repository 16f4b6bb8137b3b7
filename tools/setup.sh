#!/usr/bin/env bash
# Installs what Ondix needs on Debian 12, then configures and builds it.
# Installs nothing when everything is already there.
#
#   bash tools/setup.sh [--tests] [CMAKE ARGS...]
#
# Without --tests it installs and builds the programs with what their package
# holds (icons, man pages), so that `cpack -G DEB` works after tools/run.sh as
# after tools/test.sh; with it, also the test suite and the benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh

tests=0
if [ "${1:-}" = "--tests" ]; then
  tests=1
  shift
fi

if ((tests)); then
  install_packages "${build_packages[@]}" "${test_packages[@]}"
  options=(-DBUILD_TESTING=ON -DONDIX_BENCHMARKS=ON)
else
  install_packages "${build_packages[@]}"
  options=(-DBUILD_TESTING=OFF -DONDIX_BENCHMARKS=OFF)
fi

build_dir=${BUILD_DIR:-build}
# A folder configured for the tests before keeps them: building the program
# alone then leaves it as it was.
if ((!tests)) && grep -qs '^BUILD_TESTING:BOOL=ON' "$build_dir/CMakeCache.txt"; then
  options=()
fi
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" "$@"
cmake --build "$build_dir" -j "$(nproc)"
