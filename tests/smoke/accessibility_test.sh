#!/usr/bin/env bash
# What screen readers see of the real program: under Xvfb and openbox, on a
# session bus of the test's own with the accessibility bus on it, the
# program's tree is read through at-spi (accessibility_check.py): the
# window is a frame, the commands are buttons and page tabs with a press
# action, the fields have names and values, the day cells say their date.
set -euo pipefail
if [ -z "${NOCTIVA_OWN_BUS:-}" ]; then
  exec env NOCTIVA_OWN_BUS=1 dbus-run-session -- "$0" "$@"
fi
source "$(dirname "$0")/xvfb.sh"
program="$1"
checker="$(dirname "$0")/accessibility_check.py"

work="$(mktemp -d)"
cleanup() {
  [ -n "${app_pid:-}" ] && kill -9 "$app_pid" 2>/dev/null || true
  [ -n "${bus_pid:-}" ] && kill "$bus_pid" 2>/dev/null || true
  stop_x
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb
start_openbox
use_own_user_folders
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
launcher=""
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [ -x "$candidate" ] && launcher="$candidate" && break
done
[ -n "$launcher" ] || { echo "FAIL: no at-spi-bus-launcher (at-spi2-core)"; exit 1; }
"$launcher" --launch-immediately >"$work/bus.log" 2>&1 &
bus_pid=$!

"$program" >"$work/log" 2>&1 &
app_pid=$!
# The checker waits for each condition itself, up to its own timeouts.
if ! /usr/bin/python3 "$checker"; then
  echo "--- program output"
  cat "$work/log"
  exit 1
fi
kill -TERM "$app_pid"
wait "$app_pid" || true
app_pid=""
echo "PASS"
