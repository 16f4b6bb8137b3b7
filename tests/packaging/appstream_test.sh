#!/usr/bin/env bash
# The AppStream metainfo is valid on its own, and so is the installed tree
# around it: the desktop entry it launches is there beside it.
#   appstream_test.sh BUILD_DIR METAINFO.xml
set -euo pipefail
command -v appstreamcli >/dev/null ||
    { echo "appstreamcli (package appstream) is not installed"; exit 77; }
build=$1
metainfo=$2
appstreamcli validate --no-net "$metainfo"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cmake --install "$build" --prefix "$root/usr" >"$root/log" 2>&1 || { cat "$root/log"; exit 1; }
appstreamcli validate-tree --no-net "$root/usr"
