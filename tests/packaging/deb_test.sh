#!/usr/bin/env bash
# Builds the Debian package with CPack and checks it: its control fields, the
# dependencies computed from the binaries plus the ones no binary shows, and
# its files (those of installed-files.txt under /usr, owned by root, with the
# modes a package needs, the programs stripped).
# With --hardened, also that the programs were built with the usual hardening
# of Debian's packages.
#   deb_test.sh BUILD_DIR [--with-man] [--hardened]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
shift
with_man="" hardened=""
for flag in "$@"; do
    case $flag in
    --with-man) with_man=yes ;;
    --hardened) hardened=yes ;;
    *) echo "deb_test.sh: unknown flag $flag" >&2; exit 2 ;;
    esac
done
for tool in dpkg-deb dpkg-shlibdeps; do
    command -v $tool >/dev/null || { echo "$tool (packages dpkg, dpkg-dev) is not installed"; exit 77; }
done
fail() { echo "FAILED: $*" >&2; exit 1; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$out" && cpack -G DEB -B "$out" --config "$build/CPackConfig.cmake") >"$out/log" 2>&1 ||
    { cat "$out/log"; fail "cpack -G DEB"; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
arch=$(dpkg --print-architecture)
deb=$out/ondix_${version}_${arch}.deb
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack made: $(cd "$out" && ls -- *.deb)"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = ondix ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = science ] || fail "Section: $(field Section)"
[ "$(field Maintainer)" = "Ondix developers <ondix@example.org>" ] || fail "Maintainer: $(field Maintainer)"
[ "$(field Description | head -1)" = "computational experiment on the Doppler effect" ] ||
    fail "Description: $(field Description | head -1)"
[ "$(field Description | wc -l)" -gt 3 ] || fail "the description has no long text"
[ "$(field Recommends)" = qt6-translations-l10n ] || fail "Recommends: $(field Recommends)"

# Depends: what the programs link, each with the version dpkg-shlibdeps found
# in the symbols they use, and the font, which no binary links.
depends=$(field Depends)
echo "Depends: $depends"
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
    grep -Eq "(^|, )${library//+/\\+} \(>= [0-9][^)]*\)(,|$)" <<<"$depends" ||
        fail "Depends has no versioned $library"
done
grep -Eq '(^|, )fonts-dejavu-core(,|$)' <<<"$depends" || fail "Depends has no fonts-dejavu-core"

# The files, with their owners and modes.
listing=$(dpkg-deb -c "$deb")
files=$(awk '$1 !~ /^d/ { sub(/^\.\/usr\//, "", $6); print $6 }' <<<"$listing" | LC_ALL=C sort)
expected=$(grep -v '^#' "$here/installed-files.txt" | { [ -n "$with_man" ] && cat || grep -v '^share/man/'; })
diff -u <(LC_ALL=C sort <<<"$expected") <(cat <<<"$files") ||
    fail "the package's files are not the list in installed-files.txt"
awk '$2 != "root/root" { exit 1 }' <<<"$listing" || fail "a file not owned by root"
while read -r mode _ _ _ _ path _; do
    case $path in
    */) want=drwxr-xr-x ;;
    ./usr/bin/*) want=-rwxr-xr-x ;;
    *) want=-rw-r--r-- ;;
    esac
    [ "$mode" = "$want" ] || fail "$path has mode $mode, not $want"
done <<<"$listing"

if command -v readelf >/dev/null; then
    dpkg-deb -x "$deb" "$out/root"
    for program in ondix ondix-batch; do
        binary=$out/root/usr/bin/$program
        ! readelf -S "$binary" | grep -q '\.debug_info' || fail "usr/bin/$program is not stripped"
        [ -n "$hardened" ] || continue
        # Relocations read-only (RELRO) and all bound at start (BIND_NOW), and
        # the checked forms of the C library's string functions (fortify).
        # (Read whole first: grep -q would end readelf early, failing the pipe.)
        segments=$(readelf -lW "$binary") dynamic=$(readelf -dW "$binary")
        symbols=$(readelf --dyn-syms -W "$binary")
        grep -q GNU_RELRO <<<"$segments" || fail "usr/bin/$program has no RELRO"
        grep -Eq 'FLAGS.*(BIND_NOW|NOW)' <<<"$dynamic" || fail "usr/bin/$program is not bound now"
        grep -q '__[a-z_]*_chk@' <<<"$symbols" || fail "usr/bin/$program calls no fortified function"
    done
fi
echo "$(basename "$deb"): $(wc -l <<<"$files") files as listed"
