# Sourced by the tests that start the real program. start_xvfb starts an X
# server of the test's own on a display that the server picks itself (so tests
# running side by side never share one), waits until it accepts clients, and
# exports DISPLAY; the caller kills $xvfb_pid when it is done. Needs $work.
# The screen is 1024x768x24 unless given (start_xvfb 1920x1080x24).
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "${1:-1024x768x24}" -nolisten tcp 3>"$work/xvfb.display" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/xvfb.display" ] && break; sleep 0.05; done
  [ -s "$work/xvfb.display" ] || { echo "Xvfb did not start"; exit 1; }
  export DISPLAY=":$(head -n 1 "$work/xvfb.display")" QT_QPA_PLATFORM=xcb
}

# start_openbox runs openbox as the window manager of that display, with its
# stock configuration and no session manager, and waits (at most 5 seconds)
# until it manages windows: a window manager that follows the desktop
# conventions names its check window on the root window. stop_openbox ends it;
# the caller's clean-up should call it too.
start_openbox() {
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  openbox_pid=$!
  for _ in $(seq 100); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep 'window id' >/dev/null; then
      return 0
    fi
    kill -0 "$openbox_pid" 2>/dev/null || break
    sleep 0.05
  done
  echo "openbox did not start"
  cat "$work/openbox.log"
  exit 1
}

stop_openbox() {
  if [ -n "${openbox_pid:-}" ]; then
    kill "$openbox_pid" 2>/dev/null || true
    wait "$openbox_pid" 2>/dev/null || true
    openbox_pid=""
  fi
}

# stop_x ends the window manager (if one was started) and the X server; for
# the callers' clean-up.
stop_x() {
  stop_openbox
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
}

# use_own_user_folders points the program's settings, cache and runtime
# folders into $work, so that a test never sees or touches the user's own.
use_own_user_folders() {
  export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/run"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
}

# The client rectangle of a window as "left top width height", and its frame
# extents as "left right top bottom" (0 0 0 0 while it has no frame).
client_of() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, w, h}'
}
extents_of() {
  local e
  e=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ',')
  echo "${e:-0 0 0 0}"
}
