#!/usr/bin/env bash
# The real program under a window manager that draws frames (Xvfb with
# openbox), with a 10 KB note for today:
# - the note balloon of today comes up at most a third of the screen high,
#   where it belongs, ends in the hint to open the whole note, and leaves the
#   keyboard with the main window;
# - another program's window raised over it covers it (the balloon is above
#   our window only);
# - the balloon stays above the main window when the window is clicked, and
#   the delete question hides it;
# - the note editor's outer bottom-right corner, frame included, lies on the
#   main window's.
# Usage: window_manager_test.sh PROGRAM GRAB_SCREEN COVER_WINDOW OUT_DIR
set -euo pipefail
source "$(dirname "$0")/xvfb.sh"
program="$1"
grab="$2"
cover="$3"
out="$4"
mkdir -p "$out"

smoke_begin
test_cleanup() { [ -z "${cover_pid:-}" ] || kill "$cover_pid" 2>/dev/null; }
fail() {
  echo "FAIL: $*"
  "$grab" "$out/wm_failure.png" >/dev/null 2>&1 || true
  exit 1
}

start_xvfb
use_own_user_folders
start_openbox

today=$(date +%d.%m.%Y)
line="Полнолуние в Близнецах: закончить начатое, раздать долги, не начинать новых дел."
note=""
while [ ${#note} -lt 5000 ]; do note="$note$line "; done  # 5000 letters, 10 KB in UTF-8
printf '[Noctiva]\nDescriptions\\%s=%s\n' "$today" "$note" >"$settings"

# The outer bottom-right corner, frame included: "right bottom".
outer_corner_of() {
  local x y w h l r t b
  read -r x y w h < <(client_of "$1")
  read -r l r t b < <(extents_of "$1")
  echo "$((x + w + r)) $((y + h + b))"
}
# The program's visible balloon windows (the balloon's title is one space).
balloons() {
  xdotool search --all --onlyvisible --pid "$app_pid" --name '^ $' 2>/dev/null || true
}

"$program" >"$work/log" 2>&1 &
app_pid=$!
win=$(wait_window --pid "$app_pid" --name "Tarvel Noctiva") ||
  fail "no main window on the screen"
# The splash closes; today's note balloon comes up.
wait_for 20 eval '[ "$(xdotool search --all --onlyvisible --pid "$app_pid" 2>/dev/null | wc -l)" -le 2 ]' ||
  fail "the splash did not close"
kill -0 "$app_pid" || fail "the program ended at start"
wait_for 20 eval '[ -n "$(balloons)" ]' || fail "no balloon for today's note"

# 1. Today's note balloon.
balloon=$(balloons | sed -n 1p)
[ -n "$balloon" ] || fail "no balloon for today's note"
read -r bx by bw bh < <(client_of "$balloon")
read -r mx my mw mh < <(client_of "$win")
# A click at a point of the main window's client area (xdotool's own
# --window moves give up when a window of ours goes away meanwhile).
click_at() {
  xdotool mousemove $((mx + $1)) $((my + $2))
  sleep 0.2
  xdotool click 1
}
echo "main window client: $mx $my ${mw}x$mh; balloon: $bx $by ${bw}x$bh"
[ "$bh" -le 256 ] || fail "the balloon of a long note is $bh px high, over a third of the screen"
# Where the note balloon belongs: 27, 33 pixels from the client corner.
[ $((bx - mx)) -ge 25 ] && [ $((bx - mx)) -le 29 ] && [ $((by - my)) -ge 31 ] &&
  [ $((by - my)) -le 35 ] || fail "the balloon is not at the main window's corner"
active=$(xdotool getactivewindow 2>/dev/null) || true
[ "$active" != "$balloon" ] || fail "the balloon took the keyboard"
"$grab" "$out/long_note_balloon.png" >/dev/null

# 2. Another program's window over it covers it.
inside_x=$((bx + 6))  # inside the bubble, left of the text
inside_y=$((by + 80))
# The balloon's own pale yellow there first (it is above the main window).
before=$("$grab" "$work/before.png" "$inside_x" "$inside_y" | sed -n 2p)
[ $((16#${before:1:2})) -ge 224 ] && [ $((16#${before:3:2})) -ge 224 ] &&
  [ $((16#${before:5:2})) -ge 128 ] || fail "the balloon is not on the screen (pixel $before)"
"$cover" $((bx - 20)) $((by + 40)) 300 120 '#ff00ff' >"$work/cover.log" 2>&1 &
cover_pid=$!
pixel_at() { "$grab" "$work/pixel.png" "$inside_x" "$inside_y" | sed -n 2p; }
wait_for 10 eval '[ "$(pixel_at)" = "#ff00ff" ]' || true
covered=$("$grab" "$out/balloon_covered.png" "$inside_x" "$inside_y" | sed -n 2p)
[ "$covered" = "#ff00ff" ] ||
  fail "another program's window does not cover the balloon (pixel $covered)"
kill "$cover_pid" && wait "$cover_pid" 2>/dev/null || true
cover_pid=""

# 3. The calendar page; today again after a step to tomorrow brings the note
# balloon up over it; the delete question hides the balloon.
click_at 390 52  # "Календарь"
sleep 1
click_at 390 52  # again: the window manager may have taken the first click to focus the window
sleep 1.5
click_at 357 18  # the next day: the balloon closes (no note)
wait_for 10 eval '[ -z "$(balloons)" ]' || fail "the balloon stays on a day without a note"
click_at 20 18  # back to today: its balloon again
wait_for 10 eval '[ -n "$(balloons)" ]' || fail "no balloon for today's note on the calendar page"
click_at 450 470  # the sign legend: nothing but the window raised; the balloon stays above it
sleep 0.5
"$grab" "$out/long_note_balloon_calendar.png" >/dev/null
click_at 684 138  # "Удалить заметку"
question=$(wait_window --pid "$app_pid" --name '^Noctiva$') ||
  fail "the delete question did not come up"
wait_for 10 eval '[ -z "$(balloons)" ]' || fail "the balloon stays over the delete question"
"$grab" "$out/delete_question.png" >/dev/null
xdotool key Escape  # "Нет"
wait_for 10 eval '[ -z "$(xdotool search --all --onlyvisible --pid "$app_pid" --name "^Noctiva\$" 2>/dev/null)" ]' ||
  fail "the delete question did not close on Escape"
grep -q "$today" "$settings" || fail "the note went although the answer was no"

# 4. The note editor at the main window's corner, frame included.
click_at 684 112  # "Добавить или изменить заметку"
editor=$(wait_window --pid "$app_pid" --name 'заметки дня') ||
  fail "the note editor did not come up"
# Framed, and moved again if its frame was not the expected one.
corner_matches() {
  local ex ey wx wy
  read -r ex ey < <(outer_corner_of "$editor")
  read -r wx wy < <(outer_corner_of "$win")
  [ "$(extents_of "$editor")" != "0 0 0 0" ] && [ $((ex - wx)) -ge -1 ] && [ $((ex - wx)) -le 1 ] &&
    [ $((ey - wy)) -ge -1 ] && [ $((ey - wy)) -le 1 ]
}
wait_for 10 corner_matches || true
read -r ex ey < <(outer_corner_of "$editor")
read -r wx wy < <(outer_corner_of "$win")
echo "outer bottom-right: editor $ex $ey, main window $wx $wy; editor frame $(extents_of "$editor")"
"$grab" "$out/note_editor.png" >/dev/null
[ "$(extents_of "$editor")" != "0 0 0 0" ] || fail "openbox drew no frame around the editor"
dx=$((ex - wx))
dy=$((ey - wy))
[ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ] ||
  fail "the editor's outer corner is $dx, $dy px away from the main window's"
xdotool key Escape
sleep 0.3

end_program
echo "window manager test passed"
