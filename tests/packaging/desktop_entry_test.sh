#!/usr/bin/env bash
# The menu entry passes the desktop's own validator (hints are no failure),
# starts the program with the file it is given, and offers it for the type of
# the setup files, which the shared MIME database then gives every *.ondix.
#   desktop_entry_test.sh FILE.desktop MIME.xml
set -euo pipefail
desktop=$1
mime=$2
for tool in desktop-file-validate update-mime-database; do
    command -v $tool >/dev/null ||
        { echo "$tool (packages desktop-file-utils, shared-mime-info) is not installed"; exit 77; }
done
fail() { echo "FAILED: $*" >&2; exit 1; }

desktop-file-validate "$desktop"
key() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(key Exec)" = "ondix %f" ] || fail "Exec=$(key Exec)"
# TryExec names a program, with no arguments: a menu hides the entry when no
# program of that name is found.
[ "$(key TryExec)" = "ondix" ] || fail "TryExec=$(key TryExec)"
[ "$(key MimeType)" = "application/x-ondix-setup;" ] || fail "MimeType=$(key MimeType)"

# The database built from the type's file alone (in a data folder of its own,
# as the tool wants): its glob and its parent type.
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/mime/packages"
cp "$mime" "$root/mime/packages/"
XDG_DATA_HOME=$root update-mime-database "$root/mime" 2>"$root/log" || { cat "$root/log"; fail "update-mime-database"; }
[ ! -s "$root/log" ] || { cat "$root/log"; fail "update-mime-database complained"; }
grep -qx '50:application/x-ondix-setup:\*\.ondix' "$root/mime/globs2" ||
    fail "no glob *.ondix: $(cat "$root/mime/globs2")"
grep -qx 'application/x-ondix-setup application/json' "$root/mime/subclasses" ||
    fail "not a kind of JSON: $(cat "$root/mime/subclasses")"
grep -q 'Установка эксперимента Ondix' "$root/mime/application/x-ondix-setup.xml" ||
    fail "no Russian name of the type"
echo "desktop entry and MIME type: application/x-ondix-setup for *.ondix"
