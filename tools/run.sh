#!/usr/bin/env bash
# Installs what is missing, builds, and opens the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
exec "${BUILD_DIR:-build}/app/ondix/ondix" "$@"
