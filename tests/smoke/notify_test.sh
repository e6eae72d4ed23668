#!/usr/bin/env bash
# Desktop notifications from the real program to a real notification daemon
# (dunst) on a private session bus, under Xvfb with a tray host:
# - started into the tray with a note for today, the note is announced
#   (summary, start of the text, the program's name and desktop entry);
# - "Открыть" on it brings the window back;
# - the Moon's entry into a sign is announced at the lead time set
#   ("За 15 минут"), with the event's local time, and each other kind of
#   event at one of the other lead times, one run each;
# - nothing is announced twice;
# - with no notification service on the bus the program runs on, hidden.
# The program's clock is set by NOCTIVA_TEST_CLOCK (tests only).
set -euo pipefail
source "$(dirname "$0")/xvfb.sh"
program="$1"

smoke_begin
test_cleanup() { [ -z "${monitor_pid:-}" ] || kill "$monitor_pid" 2>/dev/null; }
# A bus of the test's own that starts no service by itself: the daemon runs
# only while the test wants it.
cat >"$work/session.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=$work</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
fail() {
  echo "FAIL: $*"
  echo "--- program:"; cat "$work/log" 2>/dev/null || true
  echo "--- bus:"; cat "$work/monitor" 2>/dev/null || true
  exit 1
}
export TZ=UTC
start_session_bus "$work/session.conf"
start_xvfb
use_own_user_folders
start_openbox
start_tray
start_dunst
dbus-monitor --session "type='method_call',interface='org.freedesktop.Notifications',member='Notify'" \
  >"$work/monitor" 2>&1 &
monitor_pid=$!
# The monitor watches once the bus has taken its name away.
monitoring() { grep 'member=NameLost' "$work/monitor" >/dev/null; }
wait_for 20 monitoring || fail "dbus-monitor did not start"

# The Moon enters Pisces at 04:42 UT on 15 December 2026: announced at
# 04:27 with "За 15 минут"; the clock starts 20 seconds before.
note="Посадить рассаду томатов"
printf '[Noctiva]\nToTray=True\nNotifySigns=True\nNotifyLeadMinutes=15\nDescriptions\\15.12.2026=%s\n' \
  "$note" >"$settings"
export NOCTIVA_TEST_CLOCK=2026-12-15T04:26:40

# How many Notify calls carried this text.
count() { grep -cF "string \"$1\"" "$work/monitor" || true; }
sent() { [ "$(count "$1")" -ge 1 ]; }
hidden() { ! window_viewable; }
# The program still runs, and ends as asked.
stop_program() {
  kill -0 "$app_pid" || fail "the program ended"
  end_program
}

"$program" >"$work/log" 2>&1 &
app_pid=$!
title="Заметки на 15 декабря 2026"
wait_for 20 sent "$title" || fail "the note of the day was not announced"
window_viewable && fail "the window showed although it started into the tray"
sent "$note" || fail "the notification lacks the note's text"
grep -F 'string "Noctiva"' "$work/monitor" >/dev/null || fail "no program name"
grep -A1 -F 'string "desktop-entry"' "$work/monitor" | grep -F '"noctiva"' >/dev/null ||
  fail "no desktop entry"
grep -F 'string "Открыть"' "$work/monitor" >/dev/null || fail "no \"Открыть\" action"
echo "the note of the day was announced"

# "Открыть" (the daemon's action on its newest notification) brings the window back.
dunstctl action 0
wait_for 20 window_viewable || fail "\"Открыть\" did not bring the window back"
echo "\"Открыть\" brought the window back"
xdotool windowactivate --sync "$(main_window)" 2>/dev/null || true
xdotool key --clearmodifiers alt+F4
wait_for 20 hidden || fail "closing did not hide the window"

event="Луна входит в Рыб в 04:42"
wait_for 40 sent "$event" || fail "the entry into a sign was not announced"
echo "the entry into a sign was announced 15 minutes ahead"
sleep 2
[ "$(count "$title")" -eq 1 ] || fail "the note was announced $(count "$title") times"
[ "$(count "$event")" -eq 1 ] || fail "the sign was announced $(count "$event") times"
stop_program
echo "nothing was announced twice"

# The other kinds, one run per lead time: the kind's settings key, the lead
# in minutes, the program's clock (a few seconds before the alert falls due)
# and the summary expected. The events are noctiva-moon's (ics --what
# phases,days,rises at Moscow, the place of a zone without a city), in UTC:
# full moon 24.12.2026 01:29:22; the 8th lunar day 16.12.2026 00:53:00;
# moonrise 16.12.2026 09:15:33.
rows=(
  "NotifyPhases|0|2026-12-24T01:29:12|Полнолуние в 01:29"
  "NotifyLunarDays|60|2026-12-15T23:52:52|8-й лунный день начинается в 00:53"
  "NotifyMoonrises|1440|2026-12-15T09:15:23|Восход Луны в 09:16"
)
for row in "${rows[@]}"; do
  IFS='|' read -r key lead clock summary <<<"$row"
  printf '[Noctiva]\nToTray=True\nNotifyNotes=False\n%s=True\nNotifyLeadMinutes=%s\n' \
    "$key" "$lead" >"$settings"
  NOCTIVA_TEST_CLOCK="$clock" "$program" >"$work/log" 2>&1 &
  app_pid=$!
  wait_for 25 sent "$summary" || fail "$key at $lead minutes: \"$summary\" was not announced"
  sleep 1.5
  [ "$(count "$summary")" -eq 1 ] || fail "\"$summary\" was announced $(count "$summary") times"
  stop_program
  echo "$key announced $lead minutes ahead: $summary"
done

# Without a notification service the program starts and runs on, hidden.
stop_dunst
"$program" >"$work/log" 2>&1 &
app_pid=$!
icon_embedded() { xwininfo -root -tree | awk '/"panel"/{inside=1} inside && /\("noctiva"/{found=1} END{exit !found}'; }
wait_for 20 icon_embedded || fail "no icon without a notification service"
sleep 1
kill -0 "$app_pid" || fail "the program ended without a notification service"
window_viewable && fail "the window showed without a notification service"
echo "without a notification service the program runs on in the tray"
echo "notify test passed"
