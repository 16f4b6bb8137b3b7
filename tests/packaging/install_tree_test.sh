#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what lands there: the
# files of installed-files.txt and no others, each of the kind its place needs,
# and a batch program that runs far from its build folder.
#   install_tree_test.sh BUILD_DIR [--with-man]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
with_man=${2:-}

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
prefix=$root/usr
fail() { echo "FAILED: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$root/log" 2>&1 || { cat "$root/log"; fail "cmake --install"; }

# The file list. Without help2man the build makes no man page.
expected=$(grep -v '^#' "$here/installed-files.txt" | { [ -n "$with_man" ] && cat || grep -v '^share/man/'; })
actual=$(cd "$prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
diff -u <(LC_ALL=C sort <<<"$expected") <(cat <<<"$actual") ||
    fail "the install tree is not the list in installed-files.txt"

# The programs: executable, and the batch program runs from the install tree.
for program in ondix ondix-batch; do
    [ -x "$prefix/bin/$program" ] || fail "bin/$program is not executable"
done
# sed reads the whole help: head would leave early, and the program, losing
# the rest of its output, would fail the pipeline.
usage=$(cd "$root" && "$prefix/bin/ondix-batch" --help | sed -n 1p)
[ "$usage" = "Usage: ondix-batch [experiment] OPTIONS" ] || fail "installed ondix-batch --help: $usage"
# Both say the version of the project, as its build names it.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"
for program in ondix ondix-batch; do
    said=$(cd "$root" && QT_QPA_PLATFORM=offscreen "$prefix/bin/$program" --version)
    [ "$said" = "$program $version" ] || fail "installed $program --version: $said"
done

# The licence in the machine-readable form, and the changelog of this version.
doc=$prefix/share/doc/ondix
head -1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in the machine-readable format"
grep -qx 'Copyright: 2026-2027 The Ondix developers' "$doc/copyright" || fail "the copyright names another holder"
grep -qx 'License: Expat' "$doc/copyright" || fail "the copyright file names another licence"
top=$(gzip -dc "$doc/changelog.gz" | sed -n 1p)
[[ $top == "ondix ($version) "* ]] || fail "the changelog begins with: $top"

# Each PNG of the theme has the size of its folder: the width and the height
# are the big-endian words at bytes 16 and 20 of the PNG header.
for size in 48 64 128 256; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/org.example.ondix.png
    [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is no PNG"
    read -r w0 w1 w2 w3 h0 h1 h2 h3 < <(od -An -tu1 -j16 -N8 "$png")
    width=$(((w0 << 24) | (w1 << 16) | (w2 << 8) | w3))
    height=$(((h0 << 24) | (h1 << 16) | (h2 << 8) | h3))
    [ "$width x $height" = "$size x $size" ] || fail "$png is $width x $height"
done
grep -q '<svg xmlns="http://www.w3.org/2000/svg"' "$prefix/share/icons/hicolor/scalable/apps/org.example.ondix.svg" ||
    fail "the scalable icon is no SVG"

# The menu entry starts the installed program with the file it is given, with
# the installed icon, under the categories of a physics program, named in
# English and Russian.
desktop=$prefix/share/applications/org.example.ondix.desktop
key() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(key Exec)" = "ondix %f" ] || fail "Exec=$(key Exec)"
[ "$(key Icon)" = org.example.ondix ] || fail "Icon=$(key Icon)"
[ "$(key Categories)" = "Education;Physics;" ] || fail "Categories=$(key Categories)"
for k in Name Comment 'Name\[ru\]' 'Comment\[ru\]'; do
    [ -n "$(key "$k")" ] || fail "no $k in the desktop entry"
done
key 'Comment\[ru\]' | grep -q 'Доплер' || fail "the Russian comment is not Russian: $(key 'Comment\[ru\]')"
# The entry opens the type of the setup files that is installed beside it.
[ "$(key MimeType)" = "application/x-ondix-setup;" ] || fail "MimeType=$(key MimeType)"
grep -q '<mime-type type="application/x-ondix-setup">' "$prefix/share/mime/packages/org.example.ondix.xml" ||
    fail "the installed MIME type is another"
# The metainfo names the entry that is installed beside it.
grep -q '<launchable type="desktop-id">org.example.ondix.desktop</launchable>' \
    "$prefix/share/metainfo/org.example.ondix.metainfo.xml" || fail "the metainfo launches another entry"

# The man page: every form of the command that --help's usage lines show, in
# its synopsis, and every option of --help.
if [ -n "$with_man" ]; then
    page=$(gzip -dc "$prefix/share/man/man1/ondix-batch.1.gz" | sed 's/\\-/-/g')
    grep -q '^\.TH ONDIX-BATCH "1"' <<<"$page" || fail "the man page has no title"
    synopsis=$(sed -n '/^\.SH SYNOPSIS/,/^\.SH/p' <<<"$page" | grep -c '^\.B ondix-batch$' || true)
    forms=$("$prefix/bin/ondix-batch" --help | sed -n '1,/^$/p' | grep -c 'ondix-batch')
    [ "$synopsis" -eq "$forms" ] || fail "the synopsis has $synopsis forms of the command, not $forms"
    for option in $("$prefix/bin/ondix-batch" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
        grep -qF -- "$option" <<<"$page" || fail "the man page misses $option"
    done
    # The window's page: in English, with its options and the files it reads.
    page=$(gzip -dc "$prefix/share/man/man1/ondix.1.gz" | sed 's/\\-/-/g')
    grep -q '^\.TH ONDIX "1"' <<<"$page" || fail "the man page of ondix has no title"
    for option in --lang --help --version; do
        grep -qF -- "$option" <<<"$page" || fail "the man page of ondix misses $option"
    done
    grep -q '^\.SH FILES' <<<"$page" || fail "the man page of ondix has no FILES"
    grep -qF 'ondix.conf' <<<"$page" || fail "the man page of ondix misses the settings file"
    grep -qF 'Usage: ondix [options]' <<<"$page" && fail "the man page of ondix kept the raw usage line"
    grep -q 'setup file' <<<"$page" || fail "the man page of ondix is not in English"
fi
echo "install tree: $(wc -l <<<"$actual") files as listed"
