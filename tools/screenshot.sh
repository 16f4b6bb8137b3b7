#!/usr/bin/env bash
# Takes a screenshot of the real program on a virtual screen with a window
# manager, so that the picture in docs/ can be made again after a change:
#
#   bash tools/screenshot.sh [--scale F] [--lang L] [--size WxH] [--scene S] [--crop] OUT.png
#
#   --scale F   desktop scale (QT_SCALE_FACTOR), default 1
#   --lang L    locale, default ru_RU.UTF-8 (generated when missing)
#   --size WxH  screen size in pixels, default 1920x1080
#   --scene S   what to show: first (a first experiment of three periods in
#               manual mode, the default), windows (the calculator and the
#               About window open beside the main window), start (the window
#               as it opens), results and results-table (an experiment of
#               eight periods, then the results window on its plot or its
#               table)
#   --crop      keep only the main window (with its frame)
#
# Installs what it needs (Xvfb, openbox, ImageMagick, xdotool, locales) on
# Debian, and builds the program first (tools/setup.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

scale=1 lang=ru_RU.UTF-8 size=1920x1080 scene=first crop=0 out=""
while (($#)); do
  case "$1" in
    --scale) scale=$2; shift 2 ;;
    --lang) lang=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    --scene) scene=$2; shift 2 ;;
    --crop) crop=1; shift ;;
    -*) echo "screenshot.sh: unknown option $1" >&2; exit 2 ;;
    *) out=$1; shift ;;
  esac
done
[ -n "$out" ] || { echo "usage: screenshot.sh [options] OUT.png" >&2; exit 2; }

source tools/packages.sh
source tools/xdisplay.sh
install_packages "${screenshot_packages[@]}"
# The locale the program is to run in.
locale_name=${lang%%.*}
if ! locale -a | grep -qi "^${locale_name}\.utf-\?8$"; then
  as_root sed -i "s/^# *\(${locale_name}\.UTF-8 UTF-8\)/\1/" /etc/locale.gen
  as_root locale-gen >/dev/null
fi
bash tools/setup.sh >/dev/null

cleanup() { [ -z "${program:-}" ] || kill "$program" 2>/dev/null || true; }
trap cleanup EXIT
xdisplay_start --wm -screen 0 "${size}x24" || { echo "screenshot.sh: $xdisplay_error" >&2; exit 1; }

# A settings folder of its own, so that the picture does not depend on the
# choices of whoever makes it.
export XDG_CONFIG_HOME=$(mktemp -d)
# The animation at no speed limit, so that each period closes, and its
# question comes up, well within the second the script waits for it.
mkdir -p "$XDG_CONFIG_HOME/Ondix"
printf '[mainWindow]\nanimationSpeed=0\n' >"$XDG_CONFIG_HOME/Ondix/ondix.conf"
LANG=$lang LC_ALL=$lang QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale \
  "${BUILD_DIR:-build}/app/ondix/ondix" &
program=$!
for _ in $(seq 100); do xdotool search --name '^Ondix1$' >/dev/null 2>&1 && break; sleep 0.1; done
main=$(xdotool search --name '^Ondix1$' | head -1)
sleep 1

# Keys go to the window that has the focus: the main window, or the question.
key() { xdotool key --clearmodifiers "$@"; sleep "${pause:-0.5}"; }
case "$scene" in
  first)
    xdotool windowactivate --sync "$main"
    key F5
    # Yes twice at the question after each period, then No: the report follows.
    sleep 1; key Return; sleep 1; key Return; sleep 1; key Escape
    sleep 1
    ;;
  windows)
    xdotool windowactivate --sync "$main"
    key F9
    xdotool windowactivate --sync "$main"
    key F1
    sleep 1
    ;;
  start) ;;
  results | results-table)
    xdotool windowactivate --sync "$main"
    key F5
    for _ in $(seq 7); do sleep 1; key Return; done
    sleep 1; key Escape
    sleep 1
    key ctrl+r
    sleep 1
    [ "$scene" = results-table ] && key ctrl+Tab
    sleep 1
    ;;
  *) echo "screenshot.sh: unknown scene $scene" >&2; exit 2 ;;
esac

mkdir -p "$(dirname "$out")"
import -window root "$out"
if ((crop)); then
  # Only the main window with its frame: the frame is the window's parent
  # under the root.
  frame=$(xwininfo -id "$main" -tree | awk '/Parent window id/ {print $4}')
  geometry=$(xwininfo -id "$frame" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h "+" x "+" y}')
  convert "$out" -crop "$geometry" +repage "$out"
fi
echo "$out"
