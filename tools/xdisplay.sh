# shellcheck shell=bash
# A virtual X display for the scripts that run the program's windows: Xvfb on a
# display number it picks itself among the free ones, so that scripts running
# side by side never take the same one, and the openbox window manager on it
# when asked. Sourced:
#
#   source tools/xdisplay.sh
#   xdisplay_start [--wm] [XVFB ARGUMENTS...] || fail "$xdisplay_error"
#
# xdisplay_start returns once the server answers (and, with --wm, the window
# manager has taken the screen), with DISPLAY exported and the server's pid in
# xdisplay_pid, the window manager's in xdisplay_wm_pid and the server's log in
# the file $xdisplay_log. When it cannot, it sets xdisplay_error and returns 1.
#
# Both are stopped when the script exits: the EXIT trap standing when
# xdisplay_start is called runs first, then xdisplay_stop. A script whose own
# trap must do something after the display is gone, or ends with `exit`, calls
# xdisplay_stop in it itself; stopping twice does nothing.

xdisplay_pid="" xdisplay_wm_pid="" xdisplay_log="" xdisplay_error=""
_xdisplay_dir="" _xdisplay_trap=""

xdisplay_stop() {
  _xdisplay_end
  [ -z "$_xdisplay_dir" ] || rm -rf "$_xdisplay_dir"
  _xdisplay_dir=""
}

# Ends the window manager and the server, keeping their logs.
_xdisplay_end() {
  local pid
  for pid in "$xdisplay_wm_pid" "$xdisplay_pid"; do
    [ -n "$pid" ] || continue
    kill "$pid" 2>/dev/null || true
    # Waited for, so that its display number is free again when this returns.
    wait "$pid" 2>/dev/null || true
  done
  xdisplay_wm_pid="" xdisplay_pid=""
}

_xdisplay_status() { return "$1"; }

_xdisplay_exit() {
  local status=$?
  # The script's own cleanup first: it ends what still runs on the display.
  # It runs as it would as the trap itself: seeing the script's exit status
  # in $? (the `&& :` keeps a nonzero one from ending the shell here), and
  # under the script's errexit.
  if [ -n "$_xdisplay_trap" ]; then
    _xdisplay_status "$status" && :
    eval "$_xdisplay_trap"
  fi
  xdisplay_stop
  exit "$status"
}

# Chains the EXIT trap that stands now in front of ours, once.
_xdisplay_trap_exit() {
  local standing words
  standing=$(trap -p EXIT)
  if [ -n "$standing" ]; then
    eval "words=($standing)" # trap -- 'COMMAND' EXIT
    [ "${words[2]}" = _xdisplay_exit ] && return 0
    _xdisplay_trap=${words[2]}
  fi
  trap _xdisplay_exit EXIT
}

# shellcheck disable=SC2034 # xdisplay_error is read by the scripts that source this
xdisplay_start() {
  local wm=0
  if [ "${1:-}" = --wm ]; then
    wm=1
    shift
  fi
  _xdisplay_trap_exit
  _xdisplay_dir=$(mktemp -d)
  xdisplay_log=$_xdisplay_dir/xvfb.log

  # Xvfb takes the lowest display number that is free and writes it to fd 3
  # once it accepts connections.
  Xvfb -displayfd 3 -nolisten tcp "$@" 3>"$_xdisplay_dir/display" 2>"$xdisplay_log" &
  xdisplay_pid=$!
  for _ in $(seq 100); do
    [ -s "$_xdisplay_dir/display" ] && break
    kill -0 "$xdisplay_pid" 2>/dev/null || break
    sleep 0.1
  done
  if ! [ -s "$_xdisplay_dir/display" ]; then
    xdisplay_error="Xvfb did not start"
    _xdisplay_end
    return 1
  fi
  DISPLAY=":$(cat "$_xdisplay_dir/display")"
  export DISPLAY
  ((wm)) || return 0

  openbox --sm-disable >"$_xdisplay_dir/openbox.log" 2>&1 &
  xdisplay_wm_pid=$!
  # A window manager that has taken the screen names itself on the root
  # window; without xprop to ask, a second is what it needs.
  if ! command -v xprop >/dev/null; then
    sleep 1
    return 0
  fi
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$xdisplay_wm_pid" 2>/dev/null || break
    sleep 0.1
  done
  xdisplay_error="the window manager did not start"
  _xdisplay_end
  return 1
}
