#!/usr/bin/env bash
# Starts the real program under Xvfb with a settings folder of its own:
# - the window comes up (a screenshot is saved and must not be blank);
# - a lock file nobody holds does not keep it from starting;
# - a second start ends at once, says why, and writes no setting;
# - SIGTERM ends the program through its exit path, which writes the settings.
set -euo pipefail
source "$(dirname "$0")/xvfb.sh"
program="$1"
grab="$2"
out="$3"
mkdir -p "$out"

smoke_begin
start_xvfb
use_own_user_folders
# An empty lock of the one-copy check, as a copy killed right after making it
# leaves behind: nobody holds it, so it must not keep the program from starting.
: >"$XDG_RUNTIME_DIR/noctiva-$(id -u).lock"
# A note for today: its balloon comes up at start-up.
today=$(date +%d.%m.%Y)
note="Забрать посылку на почте до 18:00. Позвонить маме!"
printf '[Noctiva]\nDescriptions\\%s=%s\n' "$today" "$note" >"$settings"

"$program" >"$work/log" 2>&1 &
app_pid=$!
win=$(wait_window --pid "$app_pid" --name "Tarvel Noctiva") ||
  { echo "no main window on the screen"; cat "$work/log"; exit 1; }
# The note's balloon (a window titled " ") comes up, and the splash closes:
# the program then shows the main window and the balloon alone.
wait_window --pid "$app_pid" --name "^ $" >/dev/null ||
  { echo "the note's balloon did not come up"; cat "$work/log"; exit 1; }
shown_windows() { xdotool search --all --onlyvisible --pid "$app_pid" 2>/dev/null | wc -l; }
wait_for 20 eval '[ "$(shown_windows)" -le 2 ]' ||
  { echo "the splash did not close: $(shown_windows) windows shown"; exit 1; }
kill -0 "$app_pid" || { echo "the program ended at start"; cat "$work/log"; exit 1; }

colours=$("$grab" "$out/main_window.png")
echo "distinct colours on screen: $colours"
[ "$colours" -gt 50 ] || { echo "the screen is blank: no window"; exit 1; }

# The calendar page: a click on its tab, through the X server.
xdotool mousemove --window "$win" 390 52 click 1
sleep 1.5
"$grab" "$out/calendar_page.png" >/dev/null

# A second start: ends at once, writes nothing.
before=$(stat -c %Y "$settings" 2>/dev/null || echo none)
timeout 10 "$program" >"$work/log2" 2>&1 || { echo "the second start failed or hung"; exit 1; }
grep -q "another copy is already running" "$work/log2" ||
  { echo "the second start did not say why it ended"; cat "$work/log2"; exit 1; }
after=$(stat -c %Y "$settings" 2>/dev/null || echo none)
[ "$before" = "$after" ] || { echo "the second start wrote settings"; exit 1; }
kill -0 "$app_pid" || { echo "the first copy ended"; exit 1; }

# SIGTERM (logout, shutdown): the settings are written on the way out.
end_program
[ "$app_status" -eq 0 ] || { echo "exit status $app_status after a clean exit"; cat "$work/log"; exit 1; }
grep -q '^Zam=True' "$settings" || { echo "settings were not written at exit"; cat "$settings" 2>/dev/null; exit 1; }
grep -qF "Descriptions\\$today=$note" "$settings" || { echo "the note was lost"; cat "$settings"; exit 1; }
echo "smoke test passed"
