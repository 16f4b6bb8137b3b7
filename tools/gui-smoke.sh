#!/usr/bin/env bash
# A smoke run of the real program on a virtual X display with a window manager:
# it starts and stops an experiment, continues it, pastes into the About text
# with an empty clipboard, works the calculator, closes windows, presses Start
# many times in quick succession, opens a recent setup that is a FIFO (which
# must be refused at once, not wait for a writer) and ends with Выход. It fails on a crash, a
# nonzero exit status, a window that does not come, or any sanitizer report.
#
#   bash tools/gui-smoke.sh [PROGRAM]     (default: build-sanitize/app/ondix/ondix)
#
# With GUI_SMOKE_SHOTS=DIR the screen is kept there (XWD files) at every step.
#
# Controls are found by their place in the client area of their window, in
# pixels at 96 dots per inch (the layouts' twips divided by 15).
set -euo pipefail
cd "$(dirname "$0")/.."

program=${1:-build-sanitize/app/ondix/ondix}
[ -x "$program" ] || { echo "gui-smoke: no program at $program" >&2; exit 1; }
program=$(realpath "$program")

# What the run needs: the display, the window manager, the driver and xwininfo.
source tools/packages.sh
source tools/xdisplay.sh
install_packages xvfb openbox xdotool x11-utils imagemagick

work=$(mktemp -d)
app_pid=""
cleanup() {
  [ -z "$app_pid" ] || kill "$app_pid" 2>/dev/null || true
  # The screen's file lies in the work folder.
  xdisplay_stop
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "gui-smoke: FAILED: $*" >&2
  if [ -s "$work/stderr" ]; then
    echo "--- the program's standard error:" >&2
    tail -n 60 "$work/stderr" >&2
  fi
  for log in "$work"/sanitizer*; do
    [ -e "$log" ] && { echo "--- $log:" >&2; head -n 80 "$log" >&2; }
  done
  exit 1
}

# Every step has a deadline; the whole drive about a minute.
deadline=$((SECONDS + 75))
steps=0
step() {
  ((SECONDS < deadline)) || fail "out of time at: $*"
  kill -0 "$app_pid" 2>/dev/null || fail "the program is gone before: $*"
  echo "gui-smoke: $*"
  steps=$((steps + 1))
  if [ -n "${GUI_SMOKE_SHOTS:-}" ]; then
    mkdir -p "$GUI_SMOKE_SHOTS"
    cp "$work/Xvfb_screen0" "$GUI_SMOKE_SHOTS/$(printf %02d "$steps").xwd"
  fi
}

# A display of its own with the window manager; the screen kept in a file for
# GUI_SMOKE_SHOTS.
xdisplay_start --wm -screen 0 1280x1024x24 -dpi 96 -fbdir "$work" || fail "$xdisplay_error"

# The program on the real display, at one device pixel per pixel, with every
# sanitizer report written to files of its own as well.
export QT_QPA_PLATFORM=xcb QT_ENABLE_HIGHDPI_SCALING=0 QT_SCALE_FACTOR=1
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}:log_path=$work/sanitizer"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}:log_path=$work/sanitizer"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/.ci/lsan.supp}"
# Settings of the run's own, whose recent setups list a FIFO.
mkfifo "$work/fifo.ondix"
mkdir -p "$work/config/Ondix"
printf '[setups]\nrecentFiles=%s\n' "$work/fifo.ondix" >"$work/config/Ondix/ondix.conf"
export XDG_CONFIG_HOME="$work/config"
# In Russian whatever the locale: the windows are found by their Russian titles.
(cd "$work" && exec "$program" --lang ru) >"$work/stdout" 2>"$work/stderr" &
app_pid=$!

# The one visible window of the program with this exact title; nothing when it
# does not come within 15 seconds.
find_window() {
  { timeout 15 xdotool search --all --sync --onlyvisible --pid "$app_pid" --name "^$1\$" \
    2>/dev/null || true; } | head -n 1
}
size_of() {
  { xwininfo -id "$1" 2>/dev/null || true; } |
    awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}'
}
activate() {
  timeout 5 xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
}
# A left click at a point of a window's client area.
click() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
  sleep 0.1
}
# Message boxes share the main window's title: every window of that title that
# is not the main window is one, and Escape answers it (OK, or No).
dismiss_boxes() {
  local w
  for w in $(xdotool search --all --onlyvisible --pid "$app_pid" --name '^Ondix1$' 2>/dev/null); do
    [ "$w" = "$main" ] && continue
    activate "$w"
    xdotool key Escape
    sleep 0.2
  done
}

step "waiting for the main window"
main=""
for w in $(timeout 20 xdotool search --all --sync --onlyvisible --pid "$app_pid" --name '^Ondix1$'); do
  size=$(size_of "$w")
  # 792 wide, the fixed client area's 559 rows plus the menu bar and the
  # status line: message boxes are smaller.
  [ "${size%x*}" = 792 ] && [ "${size#*x}" -gt 559 ] && main=$w
done
[ -n "$main" ] || fail "no main window 792 pixels wide"
activate "$main"

# The fixed client area lies under the menu bar: its first row is the top
# border of the canvas, whose white inside begins one row lower. Found on the
# window's own picture, so that the clicks below keep the layout's positions.
client_top=""
for _ in $(seq 20); do
  client_top=$(timeout 5 import -window "$main" -crop 1x80+400+0 txt:- 2>/dev/null |
    awk -F'[,:]' '/#FFFFFF/ {print $2 - 1; exit}' || true)
  [ -n "$client_top" ] && break
  sleep 0.5
done
[ -n "$client_top" ] || fail "cannot find the canvas under the menu bar"
click_main() {
  click "$main" "$1" $(($2 + client_top))
}

# Main window: Command1 Start (684, 352), Command2 Stop (664, 448), Command3
# Continue (746, 448), Command8 About (648, 424), Command9 Calculator (746, 472),
# Command5 Clear (732, 520), Command16 Выход (756, 544), Check1 Auto (760, 352).
step "Auto, then start an experiment"
click_main 760 352
click_main 684 352
sleep 2
step "stop it"
dismiss_boxes
activate "$main"
click_main 664 448
sleep 1
step "continue it, and stop again"
dismiss_boxes
click_main 746 448
sleep 1
click_main 664 448
sleep 0.5

step "open About and paste with an empty clipboard"
dismiss_boxes
activate "$main"
click_main 648 424
about=$(find_window "About Ondix1")
[ -n "$about" ] || fail "the About window did not open"
activate "$about"
[ "$(size_of "$about")" = "423x273" ] || fail "About is $(size_of "$about"), not 423x273"
xdotool key ctrl+v
xdotool key shift+Insert
xdotool mousemove --window "$about" 200 100 click 2
sleep 0.5
step "close About with its button (Закрыть at 376, 258)"
click "$about" 376 258
sleep 0.5

step "open the calculator and press its buttons"
dismiss_boxes
activate "$main"
click_main 746 472
calc=$(find_window "Калькулятор Ondix1 ")
if [ -z "$calc" ]; then
  # On a slow machine a question of the run may have come up over the
  # window in the meantime, and taken the click.
  dismiss_boxes
  activate "$main"
  click_main 746 472
  calc=$(find_window "Калькулятор Ondix1 ")
fi
[ -n "$calc" ] || fail "the calculator did not open"
activate "$calc"
[ "$(size_of "$calc")" = "355x317" ] || fail "the calculator is $(size_of "$calc"), not 355x317"
# Command1 (76, 200), Command2 (236, 200), Option3 Лоренц (224, 28).
click "$calc" 76 200
click "$calc" 236 200
click "$calc" 236 200
click "$calc" 224 28
click "$calc" 236 200
dismiss_boxes
step "close the calculator by its window frame"
activate "$calc"
xdotool key alt+F4
sleep 0.5
xdotool search --all --onlyvisible --pid "$app_pid" --name '^Калькулятор Ondix1 $' >/dev/null 2>&1 &&
  fail "the calculator did not close"

step "reopen About, clear the drawings, press Start many times quickly"
activate "$main"
click_main 648 424
[ -n "$(find_window "About Ondix1")" ] || fail "the About window did not open again"
activate "$main"
click_main 732 520
xdotool mousemove --window "$main" 684 $((352 + client_top)) click --repeat 80 --delay 20 1
sleep 1
dismiss_boxes
activate "$main"
click_main 664 448

step "open the recent setup that is a FIFO (Файл, Недавние установки, the first)"
dismiss_boxes
activate "$main"
# Файл is the first title of the menu bar, above the client area; Недавние
# установки its third item, the FIFO the first of that submenu.
click "$main" 20 $((client_top / 2))
sleep 0.5
xdotool key Down Down Down Right
sleep 0.5
xdotool key Return
# The refusal asks whether to take it off the list; No keeps it.
boxes=0
for _ in $(seq 50); do
  boxes=$(xdotool search --all --onlyvisible --pid "$app_pid" --name '^Ondix1$' 2>/dev/null | wc -l)
  ((boxes > 1)) && break
  sleep 0.2
done
((boxes > 1)) || fail "no refusal of the FIFO came"
dismiss_boxes
step "the window still answers after the refusal"

step "Выход"
dismiss_boxes
activate "$main"
click_main 756 544

for _ in $(seq 200); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app_pid" 2>/dev/null; then
  # A box may have come up while the windows closed.
  dismiss_boxes
  sleep 2
fi
kill -0 "$app_pid" 2>/dev/null && fail "the program did not end after Выход"
status=0
wait "$app_pid" || status=$?
app_pid=""
((status == 0)) || fail "the program ended with status $status"
# A report, not the list of suppressions that were used.
if grep -qsE 'ERROR: [A-Za-z]+Sanitizer|runtime error:|SUMMARY: [A-Za-z]+Sanitizer' \
  "$work/stderr" "$work"/sanitizer*; then
  fail "a sanitizer reported"
fi
echo "gui-smoke: passed"
