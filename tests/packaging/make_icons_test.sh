#!/usr/bin/env bash
# The icon tool fails the build, not silently, when it cannot do its job:
# status 1 when a file cannot be written, 2 on bad arguments.
#   make_icons_test.sh TOOL
set -uo pipefail
tool=$1
fail() { echo "FAILED: $*" >&2; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$tool" "$dir" icon 48 || fail "a good run ended with status $?"
[ -s "$dir/icon.svg" ] && [ -s "$dir/icon-48.png" ] || fail "a good run wrote: $(ls "$dir")"

"$tool" "$dir/missing-folder" icon 48 2>/dev/null
status=$?
[ $status -eq 1 ] || fail "an unwritable folder gave status $status, not 1"

for args in "$dir" "$dir icon 0" "$dir icon 4x"; do
    # shellcheck disable=SC2086 # the cases are word lists
    "$tool" $args 2>/dev/null
    status=$?
    [ $status -eq 2 ] || fail "'$args' gave status $status, not 2"
done
echo "ondix-make-icons: statuses 0, 1 and 2 as they should be"
