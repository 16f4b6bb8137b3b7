#!/usr/bin/env bash
# The menu entry passes the desktop's own validator (hints are no failure).
#   desktop_entry_test.sh FILE.desktop
set -euo pipefail
command -v desktop-file-validate >/dev/null ||
    { echo "desktop-file-validate (package desktop-file-utils) is not installed"; exit 77; }
desktop-file-validate "$1"
