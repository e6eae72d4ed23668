#!/usr/bin/env bash
# The program with a real notification area (trayer) under Xvfb and openbox,
# "Сворачиваться в значок" on:
# - it starts hidden, its icon embedded in the tray host;
# - a click on the icon brings the window back;
# - closing the window hides it again and the program keeps running;
# - the tray host going away gives the window back, minimised; closing it
#   then minimises it again (no notification area), it stays reachable;
# - a tray host that starts later is used from then on;
# - pointing at the icon, with a note for today, keeps the window hidden;
# - SIGTERM still ends it through its exit path;
# - the right button's menu opens on the icon and "Выход" ends the program.
set -euo pipefail
source "$(dirname "$0")/xvfb.sh"
program="$1"

smoke_begin
fail() {
  echo "FAIL: $*"
  cat "$work/log" 2>/dev/null || true
  exit 1
}

start_xvfb
use_own_user_folders
unset DBUS_SESSION_BUS_ADDRESS
start_openbox
# A note for today: pointing at the icon must not bring the window up for it.
printf '[Noctiva]\nToTray=True\nDescriptions\\%s=Заметка на сегодня\n' "$(date +%d.%m.%Y)" >"$settings"

# The program's icon window, a child of the tray host's window.
icon_window() {
  # Read to the end: an early exit would break the pipe under pipefail.
  xwininfo -root -tree | awk '/"panel"/{inside=1} inside && /\("noctiva"/ && !found {print $1; found=1}'
}
icon_embedded() { [ -n "$(icon_window)" ]; }
window_hidden() { ! window_viewable; }
window_iconic() { xprop -id "$(main_window)" WM_STATE 2>/dev/null | grep 'Iconic' >/dev/null; }
# Managed by the window manager, so the task bar and Alt+Tab offer it.
window_managed() {
  xprop -root _NET_CLIENT_LIST | grep -i "$(printf '0x%x' "$(main_window)")" >/dev/null
}
alive() { kill -0 "$app_pid" 2>/dev/null || fail "the program ended"; }
close_window() {
  xdotool windowactivate --sync "$(main_window)" 2>/dev/null || true
  xdotool key --clearmodifiers alt+F4
}

start_tray
"$program" >"$work/log" 2>&1 &
app_pid=$!

# Started into the tray: hidden, the icon embedded.
wait_for 20 icon_embedded || fail "no icon in the tray host"
sleep 1
window_hidden || fail "the window shows although it started into the tray"
echo "icon embedded in the tray: $(icon_window)"

# Pointing at the icon refreshes its summary, and nothing else.
icon=$(icon_window)
eval "$(xdotool getwindowgeometry --shell "$icon")"
xdotool mousemove $((X + WIDTH / 2 - 2)) $((Y + HEIGHT / 2 - 2))
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
sleep 1.5
window_hidden || fail "pointing at the icon brought the window up"
echo "pointing at the icon kept the window hidden"

# A click on the icon brings the window back.
xdotool click 1
wait_for 20 window_viewable || fail "a click on the icon did not bring the window back"
echo "the click on the icon showed the window"

# Closing hides it in the tray again; the program runs on.
close_window
wait_for 20 window_hidden || fail "closing did not hide the window"
wait_for 20 icon_embedded || fail "no icon after closing"
sleep 0.5
alive
echo "closing hid the window in the tray"

# The tray host goes away: the window comes back minimised, reachable.
stop_tray
wait_for 20 window_managed || fail "without a tray host the window is unreachable"
wait_for 20 window_iconic || fail "the window did not come back minimised"
alive
echo "the window came back minimised when the tray host went away"

# Without a tray host, closing minimises it to the task bar.
xdotool windowactivate --sync "$(main_window)"
wait_for 20 window_viewable || fail "the minimised window cannot be brought back"
close_window
wait_for 20 window_iconic || fail "closing without a tray host did not minimise the window"
window_managed || fail "the minimised window left the task bar"
sleep 0.5
alive
echo "closing without a tray host minimised the window"

# A tray host that starts later is used from then on.
start_tray
xdotool windowactivate --sync "$(main_window)"
wait_for 20 window_viewable || fail "the window did not come back"
close_window
wait_for 20 icon_embedded || fail "the later tray host was not used"
wait_for 20 window_hidden || fail "closing did not hide the window in the later tray"
alive
echo "the tray host started later was used"

# SIGTERM: the exit path writes the settings.
end_program
grep -q '^InTray=True' "$settings" || fail "the exit did not record the tray: $(cat "$settings")"
echo "SIGTERM ended the program"

# The right button's menu on the icon, and "Выход" in it.
"$program" >"$work/log" 2>&1 &
app_pid=$!
wait_for 20 icon_embedded || fail "no icon in the tray host after a restart"
sleep 1
# A shown window of the program besides its icon and its main window (the
# menu; the tray's message, if one shows, closes at the click).
menu_open() {
  local w icon_id
  icon_id=$(printf '%d' "$icon")
  for w in $(xdotool search --onlyvisible --class noctiva 2>/dev/null); do
    [ "$w" = "$icon_id" ] || [ "$w" = "$(main_window)" ] || return 0
  done
  return 1
}
icon=$(icon_window)
eval "$(xdotool getwindowgeometry --shell "$icon")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 3
wait_for 20 menu_open || fail "the right button opened no menu"
window_hidden || fail "the right button brought the window up"
# Up from no item reaches the last one, "Выход".
xdotool key Up Return
ended() { ! kill -0 "$app_pid" 2>/dev/null; }
wait_for 20 ended || fail "\"Выход\" did not end the program"
wait "$app_pid" || fail "\"Выход\" ended the program with a failure"
app_pid=""
echo "\"Выход\" in the icon's menu ended the program"
echo "tray test passed"
