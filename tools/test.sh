#!/usr/bin/env bash
# Installs what is missing (the test libraries too), builds, and runs the whole
# test suite headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh --tests "$@"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j "$(nproc)"
