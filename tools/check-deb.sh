#!/usr/bin/env bash
# Installs Ondix's Debian package on this Debian 12 system and checks that it
# works from there: ondix-batch runs an experiment, and ondix opens its window
# under a virtual X server and closes by its own Exit command. Meant for a
# fresh root or container, where nothing but the package's dependencies can
# make the programs run.
#
#   tools/check-deb.sh [--clean] [FILE.deb]
#
# Without FILE.deb it builds the package first (tools/setup.sh, then
# cpack -G DEB in the build folder, BUILD_DIR or build/). With --clean it
# removes at the end what it installed: the package, and Xvfb and xdotool
# if it brought them.
set -euo pipefail
# shellcheck source=tools/xdisplay.sh
source "$(dirname "$0")/xdisplay.sh"

usage() { sed -n '8,13s/^# \{0,1\}//p' "$0"; }

clean=no
deb=""
for arg in "$@"; do
    case $arg in
    --clean) clean=yes ;;
    -h | --help) usage; exit 0 ;;
    -*) echo "check-deb: unknown option $arg" >&2; usage >&2; exit 2 ;;
    *) [ -z "$deb" ] || { echo "check-deb: one package only" >&2; exit 2; }
       deb=$arg ;;
    esac
done

sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
export DEBIAN_FRONTEND=noninteractive

step() { printf '== %s\n' "$*"; }
fail() { printf 'check-deb: FAILED: %s\n' "$*" >&2; exit 1; }
is_installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

if [ -z "$deb" ]; then
    cd "$(dirname "$0")/.."
    build_dir=${BUILD_DIR:-build}
    step "building the package in $build_dir"
    BUILD_DIR=$build_dir bash tools/setup.sh
    rm -f "$build_dir"/ondix_*.deb
    (cd "$build_dir" && cpack -G DEB)
    debs=("$build_dir"/ondix_*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single ondix_*.deb"
    deb=${debs[0]}
fi
[ -f "$deb" ] || fail "no such package: $deb"
deb=$(realpath "$deb")

work=$(mktemp -d)
installed=() # what this script installed, removed again by --clean
ondix_pid=""
finish() {
    local status=$?
    [ -z "$ondix_pid" ] || kill "$ondix_pid" 2>/dev/null || true
    xdisplay_stop
    rm -rf "$work"
    if [ "$clean" = yes ] && ((${#installed[@]})); then
        step "removing ${installed[*]}"
        $sudo apt-get remove -y "${installed[@]}" >/dev/null
    fi
    [ $status -eq 0 ] && step "all checks passed"
    exit $status
}
trap finish EXIT

# The package's own dependencies must bring everything the programs need.
is_installed ondix && fail "ondix is installed already; remove it first (apt-get remove ondix)"
step "installing $deb"
$sudo apt-get update -qq
$sudo apt-get install -y "$deb"
installed+=(ondix)

step "installed files"
dpkg -L ondix | while read -r f; do [ -d "$f" ] || echo "$f"; done | LC_ALL=C sort
for f in /usr/bin/ondix /usr/bin/ondix-batch /usr/share/applications/org.example.ondix.desktop \
         /usr/share/metainfo/org.example.ondix.metainfo.xml \
         /usr/share/icons/hicolor/scalable/apps/org.example.ondix.svg; do
    [ -f "$f" ] || fail "$f is missing"
done

step "fonts"
font=$(fc-match -f '%{family}' 'DejaVu Sans')
[ "$font" = "DejaVu Sans" ] || fail "DejaVu Sans is not installed (fc-match gives '$font')"

step "ondix-batch --help"
ondix-batch --help >"$work/help"
head -1 "$work/help" | grep -q '^Usage: ondix-batch' || fail "ondix-batch --help: $(head -1 "$work/help")"
head -3 "$work/help"

# A real run draws its canvas off screen: it needs the toolkit's plugins and
# the font, and no display.
step "ondix-batch: the default experiment with a report of two periods"
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
(cd "$work" && env -u DISPLAY -u QT_QPA_PLATFORM LANG=C.UTF-8 \
    ondix-batch --answers yy --canvas canvas.bmp >"$work/run") || fail "ondix-batch exited with $?"
grep -Eq '^\|    2 ' "$work/run" || fail "the report has no line for period 2"
[ "$(head -c 2 "$work/canvas.bmp")" = BM ] || fail "no canvas picture"
grep -c '' "$work/run" | sed 's/$/ lines of transcript/'

missing=()
command -v Xvfb >/dev/null || missing+=(xvfb)
command -v xdotool >/dev/null || missing+=(xdotool)
if ((${#missing[@]})); then
    step "installing ${missing[*]} for the window check"
    $sudo apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null
    installed+=("${missing[@]}")
fi

step "ondix under Xvfb"
xdisplay_start -screen 0 1024x768x24 || fail "$xdisplay_error: $(cat "$xdisplay_log")"
QT_QPA_PLATFORM=xcb ondix >"$work/ondix.log" 2>&1 &
ondix_pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Ondix1$' | head -1) || true
[ -n "$window" ] || fail "no window named Ondix1 within 30 s; the program said: $(cat "$work/ondix.log")"
xdotool getwindowgeometry "$window"

# Ctrl+Q runs the handler of the Exit button, whatever the language and
# wherever the menu bar puts the button; the keys go to the focused window.
step "closing ondix by its Exit command (Ctrl+Q)"
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers ctrl+q
for _ in $(seq 100); do
    kill -0 "$ondix_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$ondix_pid" 2>/dev/null && fail "ondix still runs 10 s after its Exit command"
status=0
wait "$ondix_pid" || status=$?
ondix_pid=""
[ $status -eq 0 ] || fail "ondix exited with status $status: $(cat "$work/ondix.log")"
echo "ondix exited with status 0"
