#!/usr/bin/env bash
# The real program on a Wayland compositor (weston, its X11 back end inside
# Xvfb) with a note for today and the notes option on: the note balloon comes
# up as a popup of the main window, and the compositor maps it where the
# program asked, relative to the window, inside it; a screenshot is kept.
# Skips (77) when weston or Qt's Wayland platform is missing.
set -euo pipefail
source "$(dirname "$0")/xvfb.sh"
program="$1"
grab="$2"
out="$3"
mkdir -p "$out"

command -v weston >/dev/null || { echo "weston is not installed"; exit 77; }
plugins=$(compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-*.so" || true)
[ -n "$plugins" ] || { echo "Qt's Wayland platform (qt6-wayland) is not installed"; exit 77; }

work="$(mktemp -d)"
cleanup() {
  [ -n "${app_pid:-}" ] && kill -9 "$app_pid" 2>/dev/null || true
  [ -n "${weston_pid:-}" ] && kill "$weston_pid" 2>/dev/null || true
  stop_x
  rm -rf "$work"
}
trap cleanup EXIT

# wait_for FILE PATTERN SECONDS: until an extended regex matches a line of FILE.
wait_for() {
  for _ in $(seq $(($3 * 10))); do
    if grep -E "$2" "$1" >/dev/null 2>&1; then return 0; fi
    kill -0 "$app_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

start_xvfb
use_own_user_folders
unset XDG_SESSION_ID
cat >"$work/weston.ini" <<'INI'
[core]
idle-time=0
[shell]
background-color=0xff204060
panel-position=none
INI
weston --backend=x11-backend.so --config="$work/weston.ini" --width=1000 --height=740 \
  --socket=noctiva-test >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/noctiva-test" ] && break; sleep 0.05; done
[ -S "$XDG_RUNTIME_DIR/noctiva-test" ] || { echo "weston did not start"; cat "$work/weston.log"; exit 1; }

settings="$XDG_CONFIG_HOME/Tarvel_Programming/Noctiva.ini"
mkdir -p "$(dirname "$settings")"
printf '[Noctiva]\nZam=True\nDescriptions\\%s=%s\n' "$(date +%d.%m.%Y)" \
  "Забрать посылку на почте до 18:00. Позвонить маме!" >"$settings"

WAYLAND_DISPLAY=noctiva-test QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client \
  "$program" >"$work/log" 2>&1 &
app_pid=$!

# The balloon is a popup of the main window's surface: no window of its own
# that the compositor would put anywhere.
wait_for "$work/log" 'xdg_popup@[0-9]+\.configure\(' 20 ||
  { echo "no balloon popup was mapped"; grep -v '^\[' "$work/log"; exit 1; }
grep -E 'get_popup\(new id xdg_popup@[0-9]+, xdg_surface@[0-9]+, ' "$work/log" >/dev/null ||
  { echo "the balloon popup has no parent"; exit 1; }
anchor=$(sed -nE 's/.*xdg_positioner@[0-9]+\.set_anchor_rect\((-?[0-9]+), (-?[0-9]+), 1, 1\).*/\1 \2/p' \
  "$work/log" | tail -n 1)
placed=$(sed -nE 's/.*xdg_popup@[0-9]+\.configure\((-?[0-9]+), (-?[0-9]+), ([0-9]+), ([0-9]+)\).*/\1 \2 \3 \4/p' \
  "$work/log" | tail -n 1)
window=$(sed -nE 's/.*xdg_toplevel@[0-9]+\.configure\(([0-9]+), ([0-9]+), .*/\1 \2/p' \
  "$work/log" | awk '$1 > 0' | tail -n 1)
echo "anchor: $anchor; popup placed at: $placed; window: ${window:-its own size}"
read -r ax ay <<<"$anchor"
read -r px py pw ph <<<"$placed"
# Where the program asked, relative to the window: the compositor moved it
# no more than a few pixels.
[ $((px - ax)) -ge -2 ] && [ $((px - ax)) -le 2 ] && [ $((py - ay)) -ge -2 ] && [ $((py - ay)) -le 2 ] ||
  { echo "the compositor placed the balloon at $px,$py, not at $ax,$ay"; exit 1; }
# Its corner lies on the window, away from its top-left corner.
[ "$px" -gt 20 ] && [ "$py" -gt 20 ] && [ "$px" -lt 700 ] && [ "$py" -lt 600 ] ||
  { echo "the balloon at $px,$py does not lie on the window"; exit 1; }
[ "$pw" -ge 150 ] && [ "$ph" -ge 60 ] || { echo "the balloon is ${pw}x$ph"; exit 1; }

# The picture, for a look by eye: wait until the screen has more than the
# background and the window.
for _ in $(seq 50); do
  colours=$("$grab" "$out/wayland.png")
  [ "$colours" -gt 50 ] && break
  sleep 0.1
done
echo "distinct colours on screen: $colours"
[ "$colours" -gt 50 ] || { echo "the screen is blank"; exit 1; }
echo "wayland test passed"
