#!/usr/bin/env bash
# Builds the Debian package with CPack and has lintian check it as Debian's
# archive would: no error and no warning (its informational notes are printed
# and pass).
#   lintian_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
command -v lintian >/dev/null || { echo "lintian is not installed"; exit 77; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$out" && cpack -G DEB -B "$out" --config "$build/CPackConfig.cmake") >"$out/log" 2>&1 ||
    { cat "$out/log"; echo "FAILED: cpack -G DEB" >&2; exit 1; }
debs=("$out"/ondix_*.deb)
# lintian says so on stderr when run as root; that is no finding.
lintian --pedantic --display-info --fail-on error,warning "${debs[0]}" 2> >(grep -v 'root privileges' >&2)
echo "lintian: no error or warning on $(basename "${debs[0]}")"
