#!/usr/bin/env bash
# Installs what building and running need, builds the program, and opens it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
exec "${BUILD_DIR:-build}/app/ondix/ondix" "$@"
