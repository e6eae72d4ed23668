#!/usr/bin/env bash
# What screen readers see of the real program: under Xvfb and openbox, on a
# session bus of the test's own with the accessibility bus on it, the
# program's tree is read through at-spi (accessibility_check.py): the
# window is a frame, the commands are buttons and page tabs with a press
# action, the fields have names and values, the day cells say their date.
set -euo pipefail
source "$(dirname "$0")/xvfb.sh"
program="$1"
checker="$(dirname "$0")/accessibility_check.py"

smoke_begin
test_cleanup() { [ -z "${launcher_pid:-}" ] || kill "$launcher_pid" 2>/dev/null; }
start_session_bus
start_xvfb
use_own_user_folders
start_openbox
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
launcher=""
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [ -x "$candidate" ] && launcher="$candidate" && break
done
[ -n "$launcher" ] || { echo "FAIL: no at-spi-bus-launcher (at-spi2-core)"; exit 1; }
"$launcher" --launch-immediately >"$work/launcher.log" 2>&1 &
launcher_pid=$!

"$program" >"$work/log" 2>&1 &
app_pid=$!
# The checker waits for each condition itself, up to its own timeouts.
if ! /usr/bin/python3 "$checker"; then
  echo "--- program output"
  cat "$work/log"
  exit 1
fi
end_program
echo "PASS"
