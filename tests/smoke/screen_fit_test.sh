#!/usr/bin/env bash
# The real program at scale 2 on a 1920x1080 screen (960x540 logical pixels,
# less than the window needs) under openbox:
# - the window, its frame included, lies within the screen;
# - its content scrolls: the mouse wheel shows the bottom of the window,
#   and the keyboard focus moving to the top bar scrolls back to it.
# Usage: screen_fit_test.sh PROGRAM GRAB_SCREEN OUT_DIR
set -euo pipefail
source "$(dirname "$0")/xvfb.sh"
program="$1"
grab="$2"
out="$3"
mkdir -p "$out"

smoke_begin
fail() {
  echo "FAIL: $*"
  "$grab" "$out/screen_fit_failure.png" >/dev/null 2>&1 || true
  exit 1
}

start_xvfb 1920x1080x24
use_own_user_folders
start_openbox

# The framed window within the screen: "yes" or what lies outside.
within_screen() {
  local x y w h l r t b
  read -r x y w h < <(client_of "$1")
  read -r l r t b < <(extents_of "$1")
  if [ "$l $r $t $b" = "0 0 0 0" ]; then
    echo "no frame yet"
  elif [ $((x - l)) -lt 0 ] || [ $((y - t)) -lt 0 ] || [ $((x + w + r)) -gt 1920 ] ||
    [ $((y + h + b)) -gt 1080 ]; then
    echo "outer $((x - l)),$((y - t)) to $((x + w + r)),$((y + h + b))"
  else
    echo yes
  fi
}
# The colours of the points (client coordinates, logical pixels) of the
# window, one a line.
colours_at() {
  local args=() x y
  while [ $# -gt 0 ]; do
    args+=($((cx + 2 * $1)) $((cy + 2 * $2)))
    shift 2
  done
  "$grab" "$work/shot.png" "${args[@]}" | sed -n '2,$p'
}

QT_SCALE_FACTOR=2 "$program" >"$work/log" 2>&1 &
app_pid=$!
win=$(wait_window --pid "$app_pid" --name "Tarvel Noctiva") || fail "no main window on the screen"
# Framed and fitted: the window moves into the screen once it knows its frame.
state=""
for _ in $(seq 100); do
  state=$(within_screen "$win")
  [ "$state" = yes ] && break
  sleep 0.1
done
[ "$state" = yes ] || fail "the framed window does not lie within the screen: $state"
read -r cx cy cw ch < <(client_of "$win")
echo "client $cx $cy ${cw}x$ch, frame $(extents_of "$win")"
[ "$ch" -lt $((2 * 664)) ] || fail "the window is $ch px high: it did not fit"
"$grab" "$out/scale2_top.png" >/dev/null

# The top bar's background above the day report panel: the window's light
# colour while the view is at the top, the report's dark frame once it has
# scrolled down.
top=$(colours_at 20 36)
echo "at the top: $top"
xdotool mousemove $((cx + 2 * 100)) $((cy + 2 * 250))  # over the day report
for _ in 1 2 3 4 5; do xdotool click 5; done
scrolled=""
for _ in $(seq 50); do
  scrolled=$(colours_at 20 36)
  [ "$scrolled" != "$top" ] && break
  sleep 0.1
done
[ "$scrolled" != "$top" ] || fail "the wheel does not scroll the window"
"$grab" "$out/scale2_bottom.png" >/dev/null
# The keyboard goes to the next of the top bar's fields: the view follows it.
xdotool key Tab
back=""
for _ in $(seq 50); do
  back=$(colours_at 20 36)
  [ "$back" = "$top" ] && break
  sleep 0.1
done
[ "$back" = "$top" ] || fail "the keyboard focus in the top bar does not scroll it into view"

end_program
echo "screen fit test passed"
