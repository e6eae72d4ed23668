# Sourced by the tests that start the real program (and by bench/startup.sh).
# Every server such a test needs (the X server, the window manager, the tray
# host, the notification daemon, the Wayland compositor) is started here the
# same way: its output goes to a log in the test's folder ($work), it is
# waited for by asking it until it answers, never by sleeping, and when it
# does not come up its log is shown. stop_x ends all of them; a script that
# called smoke_begin ends them at exit, and when it fails it first shows
# whether each one still runs and the end of its log.

# How long a server may take to answer. A loaded machine (tests side by side,
# builds beside them) takes seconds, not tenths, to start Xvfb or openbox.
server_wait=30

server_names=()
server_pids=()
server_logs=()

# started NAME PID LOG: a server that stop_x ends.
started() {
  server_names+=("$1")
  server_pids+=("$2")
  server_logs+=("$3")
}

# wait_for SECONDS COMMAND...: runs COMMAND every tenth of a second until it
# succeeds (status 0) or SECONDS have passed (status 1).
wait_for() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < end)) || return 1
    sleep 0.1
  done
}

# await_server PID NAME LOG COMMAND...: waits up to $server_wait seconds until
# COMMAND succeeds, giving up at once when the server PID has ended; when it
# does not answer, says so and shows the server's log (status 1).
await_server() {
  local pid="$1" name="$2" log="$3" end=$((SECONDS + server_wait))
  shift 3
  until "$@" >/dev/null 2>&1; do
    if ! kill -0 "$pid" 2>/dev/null; then
      local status=0
      wait "$pid" 2>/dev/null || status=$?
      echo "$name ended at start (status $status); its output:"
      sed 's/^/  /' "$log"
      return 1
    fi
    if ((SECONDS >= end)); then
      echo "$name did not answer within $server_wait s; its output:"
      sed 's/^/  /' "$log"
      return 1
    fi
    sleep 0.05
  done
}

# stop_pid PID: SIGTERM, then SIGKILL if it is still there 5 seconds later.
stop_pid() {
  kill "$1" 2>/dev/null || return 0
  wait_for 5 eval "! kill -0 $1 2>/dev/null" || kill -9 "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# stop_server NAME: ends the last server of that name started here.
stop_server() {
  local i
  for ((i = ${#server_names[@]} - 1; i >= 0; i--)); do
    if [ "${server_names[i]}" = "$1" ] && [ -n "${server_pids[i]}" ]; then
      stop_pid "${server_pids[i]}"
      server_pids[i]=""
      return 0
    fi
  done
}

# show_servers: each server started here, whether it still runs, and the end
# of its output; for a test that failed.
show_servers() {
  local i pid state status
  for i in "${!server_names[@]}"; do
    pid="${server_pids[i]}"
    [ -n "$pid" ] || continue
    if kill -0 "$pid" 2>/dev/null; then
      state="running"
    else
      status=0
      wait "$pid" 2>/dev/null || status=$?
      state="ENDED (status $status)"
    fi
    echo "--- ${server_names[i]} (pid $pid): $state; the end of its output:"
    # Xvfb notes each display it found taken before it found its own.
    grep -v -e 'server already running' -e 'SocketCreateListener() failed' "${server_logs[i]}" |
      tail -n 15 | sed 's/^/  /' || true
  done
}

# stop_x ends every server started here, the last started first.
stop_x() {
  local i
  for ((i = ${#server_pids[@]} - 1; i >= 0; i--)); do
    [ -n "${server_pids[i]}" ] && stop_pid "${server_pids[i]}"
    server_pids[i]=""
  done
  openbox_pid=""
  tray_pid=""
}

# smoke_begin: the test's folder ($work), and its end at exit: the program
# ($app_pid) is killed, the test's own clean-up (a function test_cleanup, if
# the test has one) runs, the servers end and the folder goes. A test that
# failed (any status but 0 and 77, the skip) shows its servers first.
smoke_begin() {
  work="$(mktemp -d)"
  trap smoke_end EXIT
}
smoke_end() {
  local status=$?
  if [ -n "${app_pid:-}" ]; then kill -9 "$app_pid" 2>/dev/null || true; fi
  if declare -F test_cleanup >/dev/null; then test_cleanup || true; fi
  if [ "$status" -ne 0 ] && [ "$status" -ne 77 ]; then show_servers; fi
  stop_x
  rm -rf "$work"
  exit "$status"
}

# start_xvfb [SCREEN]: an X server of the test's own on a display that the
# server picks itself (so tests running side by side never share one), ready
# once a client has connected to it; exports DISPLAY. The screen is
# 1024x768x24 unless given (start_xvfb 1920x1080x24). A server that ends at
# start is tried again, on a display picked afresh.
# -noreset: a server that resets when its last client leaves refuses the
# clients that connect meanwhile ("unable to open display"): a check that has
# just disconnected would leave the window manager, starting that moment,
# without a display.
start_xvfb() {
  local attempt number
  for attempt in 1 2 3; do
    Xvfb -displayfd 3 -screen 0 "${1:-1024x768x24}" -nolisten tcp -noreset \
      3>"$work/xvfb.display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    # The number comes once the server listens; it answers once it runs.
    if await_server "$xvfb_pid" Xvfb "$work/xvfb.log" test -s "$work/xvfb.display"; then
      read -r number <"$work/xvfb.display"
      export DISPLAY=":$number" QT_QPA_PLATFORM=xcb
      if await_server "$xvfb_pid" Xvfb "$work/xvfb.log" xdpyinfo; then
        started Xvfb "$xvfb_pid" "$work/xvfb.log"
        return 0
      fi
    fi
    if kill -0 "$xvfb_pid" 2>/dev/null; then
      stop_pid "$xvfb_pid" # running, but silent: another try would not help
      break
    fi
    echo "(attempt $attempt of 3)"
  done
  echo "Xvfb did not start"
  exit 1
}

# start_openbox: openbox as the window manager of that display, with its stock
# configuration and no session manager, ready once it manages windows: it
# names its check window on the root window, and that window is its own.
# stop_openbox ends it.
start_openbox() {
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  openbox_pid=$!
  started openbox "$openbox_pid" "$work/openbox.log"
  await_server "$openbox_pid" openbox "$work/openbox.log" openbox_manages || {
    echo "openbox did not start"
    exit 1
  }
}
openbox_manages() {
  local check name
  check=$(xprop -root _NET_SUPPORTING_WM_CHECK) || return 1
  check=${check##*window id # }
  [[ $check == 0x* ]] || return 1
  name=$(xprop -id "$check" _NET_WM_NAME) || return 1
  [[ $name == *'"Openbox"'* ]]
}
stop_openbox() {
  stop_server openbox
  openbox_pid=""
}

# start_tray: a notification area (trayer, 64x32 at the bottom right), ready
# once its panel is on the display; stop_tray ends it.
start_tray() {
  trayer --edge bottom --align right --widthtype pixel --width 64 --height 32 \
    --SetDockType true --expand false >"$work/trayer.log" 2>&1 &
  tray_pid=$!
  started trayer "$tray_pid" "$work/trayer.log"
  await_server "$tray_pid" trayer "$work/trayer.log" tray_ready || {
    echo "trayer did not start"
    exit 1
  }
}
# grep reads the whole tree: one that quits at the first match would kill
# xwininfo with SIGPIPE and fail the pipe under pipefail.
tray_ready() { xwininfo -root -tree 2>/dev/null | grep '"panel"' >/dev/null; }
stop_tray() {
  stop_server trayer
  tray_pid=""
}

# start_dunst: the notification daemon on the session bus, ready once it
# answers there; stop_dunst ends it.
start_dunst() {
  dunst >"$work/dunst.log" 2>&1 &
  dunst_pid=$!
  started dunst "$dunst_pid" "$work/dunst.log"
  await_server "$dunst_pid" dunst "$work/dunst.log" dunstctl is-paused || {
    echo "dunst did not start"
    exit 1
  }
}
stop_dunst() {
  stop_server dunst
  dunst_pid=""
}

# start_session_bus [CONFIG]: a session bus of the test's own (the standard
# session configuration unless given), ready once it answers; exports
# DBUS_SESSION_BUS_ADDRESS.
start_session_bus() {
  local config=(--session)
  [ -n "${1:-}" ] && config=(--config-file="$1")
  dbus-daemon "${config[@]}" --nofork --nopidfile --print-address=3 \
    3>"$work/bus.address" >"$work/bus.log" 2>&1 &
  bus_pid=$!
  started dbus-daemon "$bus_pid" "$work/bus.log"
  await_server "$bus_pid" dbus-daemon "$work/bus.log" test -s "$work/bus.address" || {
    echo "the session bus did not start"
    exit 1
  }
  read -r DBUS_SESSION_BUS_ADDRESS <"$work/bus.address"
  export DBUS_SESSION_BUS_ADDRESS
  await_server "$bus_pid" dbus-daemon "$work/bus.log" dbus-send --session \
    --dest=org.freedesktop.DBus --type=method_call --print-reply / org.freedesktop.DBus.GetId || {
    echo "the session bus does not answer"
    exit 1
  }
}

# start_weston SOCKET ARGS...: weston with its X11 back end on this display,
# its Wayland socket named SOCKET, ready once a client has talked to it.
start_weston() {
  local socket="$1"
  shift
  weston --backend=x11-backend.so --socket="$socket" "$@" >"$work/weston.log" 2>&1 &
  weston_pid=$!
  started weston "$weston_pid" "$work/weston.log"
  await_server "$weston_pid" weston "$work/weston.log" env WAYLAND_DISPLAY="$socket" weston-info || {
    echo "weston did not start"
    exit 1
  }
}

# use_own_user_folders points the program's settings, cache and runtime
# folders into $work, so that a test never sees or touches the user's own,
# and hides the user's desktop session; $settings is the settings file.
use_own_user_folders() {
  export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/run"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  unset XDG_SESSION_ID
  settings="$XDG_CONFIG_HOME/Tarvel_Programming/Noctiva.ini"
  mkdir -p "$(dirname "$settings")"
}

# The main window (none before it was first shown), and whether it is shown.
main_window() { xdotool search --name "^Tarvel Noctiva" 2>/dev/null | awk 'NR == 1'; }
window_viewable() { [ -n "$(xdotool search --onlyvisible --name "^Tarvel Noctiva" 2>/dev/null)" ]; }

# wait_window CONDITIONS...: the first visible window that `xdotool search`
# finds with these conditions, waiting up to 20 seconds (search --sync gives
# up when a window it looks at goes away meanwhile, as the splash does).
wait_window() {
  local found end=$((SECONDS + 20))
  while ((SECONDS < end)); do
    found=$(xdotool search --all --onlyvisible "$@" 2>/dev/null | sed -n 1p) || true
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
  return 1
}

# end_program: SIGTERM to the program ($app_pid), which must end within 10
# seconds; its exit status is left in $app_status.
end_program() {
  kill -TERM "$app_pid"
  wait_for 10 eval "! kill -0 $app_pid 2>/dev/null" || { echo "FAIL: SIGTERM did not end the program"; exit 1; }
  app_status=0
  wait "$app_pid" || app_status=$?
  app_pid=""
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
