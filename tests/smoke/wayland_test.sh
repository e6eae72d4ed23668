#!/usr/bin/env bash
# The real program on a Wayland compositor (weston, its X11 back end inside
# Xvfb) with notes for today and other days and the notes option on:
# - the note balloon comes up as a popup of the main window, mapped where the
#   program asked, relative to the window, with no white square corners;
# - the hover balloon of a day lies beside that day's cell;
# - a second start brings a minimised window back.
# Screenshots are kept. Skips (77) when weston or Qt's Wayland platform is
# missing.
set -euo pipefail
source "$(dirname "$0")/xvfb.sh"
program="$1"
grab="$2"
out="$3"
mkdir -p "$out"

command -v weston >/dev/null || { echo "weston is not installed"; exit 77; }
plugins=$(compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-*.so" || true)
[ -n "$plugins" ] || { echo "Qt's Wayland platform (qt6-wayland) is not installed"; exit 77; }

smoke_begin
start_xvfb
use_own_user_folders
cat >"$work/weston.ini" <<'INI'
[core]
idle-time=0
[shell]
background-color=0xff204060
panel-position=none
INI
start_weston noctiva-test --config="$work/weston.ini" --width=1000 --height=740

# A note on each of the month's first 28 days and on today.
{
  printf '[Noctiva]\nZam=True\n'
  for d in $(seq -w 1 28); do
    [ "$d" = "$(date +%d)" ] && continue
    printf 'Descriptions\\%s=%s\n' "$d.$(date +%m.%Y)" "Заметка на $d число"
  done
  printf 'Descriptions\\%s=%s\n' "$(date +%d.%m.%Y)" "Забрать посылку на почте до 18:00."
} >"$settings"

WAYLAND_DISPLAY=noctiva-test QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client \
  "$program" >"$work/log" 2>&1 &
app_pid=$!

# popup_at N: "x y w h" of the Nth balloon popup (201 pixels wide, unlike a
# tool tip) the compositor configured, relative to the main window's surface.
popup_at() {
  sed -nE 's/.*xdg_popup@[0-9]+\.configure\((-?[0-9]+), (-?[0-9]+), (201), ([0-9]+)\).*/\1 \2 \3 \4/p' \
    "$work/log" | sed -n "${1}p"
}
# wait_popup N: until the Nth balloon popup is configured.
wait_popup() {
  for _ in $(seq 200); do
    [ -n "$(popup_at "$1")" ] && return 0
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "balloon popup $1 was never mapped"
  grep -v '^\[' "$work/log"
  exit 1
}
# colours X Y...: the screen's colours at those points, one a line.
colours() { "$grab" "$work/probe.png" "$@" | sed 1d; }
# window_corner: the main window's top-left corner on the screen, the first
# point off the background along a row and a column that it always crosses
# (weston puts it anywhere on the 1000x740 output).
window_corner() {
  local args=() x y
  for x in $(seq 0 999); do args+=("$x" 370); done
  for y in $(seq 0 739); do args+=(500 "$y"); done
  colours "${args[@]}" | awk 'NR <= 1000 { if (x == "" && $1 != "#204060") x = NR - 1; next }
    { if (y == "" && $1 != "#204060") y = NR - 1001 } END { print x, y }'
}
# yellowish COLOUR: the balloon's pale yellow, over whatever lies under it.
yellowish() {
  local r=$((16#${1:1:2})) g=$((16#${1:3:2})) b=$((16#${1:5:2}))
  [ "$r" -ge 190 ] && [ "$g" -ge 180 ] && [ "$b" -le $((r - 25)) ]
}

# The note balloon is a popup of the main window's surface (no window of its
# own that the compositor would put anywhere), where the program placed it.
wait_popup 1
grep -E 'get_popup\(new id xdg_popup@[0-9]+, xdg_surface@[0-9]+, ' "$work/log" >/dev/null ||
  { echo "the balloon popup has no parent"; exit 1; }
anchor=$(sed -nE 's/.*xdg_positioner@[0-9]+\.set_anchor_rect\((-?[0-9]+), (-?[0-9]+), 1, 1\).*/\1 \2/p' \
  "$work/log" | sed -n 1p)
read -r ax ay <<<"$anchor"
read -r px py pw ph <<<"$(popup_at 1)"
echo "note balloon: asked at $ax,$ay, placed at $px,$py (${pw}x$ph)"
[ $((px - ax)) -ge -2 ] && [ $((px - ax)) -le 2 ] && [ $((py - ay)) -ge -2 ] && [ $((py - ay)) -le 2 ] ||
  { echo "the compositor placed the balloon at $px,$py, not at $ax,$ay"; exit 1; }
[ "$px" -gt 20 ] && [ "$py" -gt 20 ] && [ "$px" -lt 700 ] && [ "$py" -lt 600 ] ||
  { echo "the balloon at $px,$py does not lie on the window"; exit 1; }

# The window and its balloon on the screen.
for _ in $(seq 50); do
  n=$("$grab" "$out/wayland_note_balloon.png")
  [ "$n" -gt 50 ] && break
  sleep 0.1
done
read -r x0 y0 <<<"$(window_corner)"
[ -n "$y0" ] || { echo "no window on the screen"; exit 1; }
echo "main window at $x0,$y0"
# The balloon's cut-away corner shows the window under it, not white; its
# body is the balloon's yellow.
mapfile -t seen < <(colours $((x0 + px + 1)) $((y0 + py + 1)) $((x0 + px + 100)) $((y0 + py + ph - 8)))
[ "${seen[0]}" != "#ffffff" ] || { echo "the balloon has a white square corner"; exit 1; }
yellowish "${seen[1]}" || { echo "no balloon body at its place: ${seen[1]}"; exit 1; }

# A click on the balloon closes it; the calendar page; the pointer over a
# day of the second week that has a note (not today's, whose note was just
# read): its hover balloon comes up beside that cell.
xdotool mousemove $((x0 + px + 100)) $((y0 + py + ph - 8)) click 1
xdotool mousemove $((x0 + 402)) $((y0 + 81)) click 1
column=2
first=$(($(date -d "$(date +%Y-%m-01)" +%u) - 1))
[ $((8 + column - first)) -eq "$((10#$(date +%d)))" ] && column=3
cx=$((x0 + 245 + 52 * column)) cy=$((y0 + 228))
xdotool mousemove "$cx" "$cy"
sleep 0.2
xdotool mousemove $((cx + 2)) $((cy + 1))
wait_popup 2
read -r hx hy hw hh <<<"$(popup_at 2)"
echo "hover balloon at $hx,$hy (${hw}x$hh) for the pointer at $((cx - x0)),$((cy - y0))"
dx=$((hx - (cx - x0))) dy=$((hy - (cy - y0)))
[ "$dx" -ge -80 ] && [ "$dx" -le 80 ] && [ "$dy" -ge -10 ] && [ "$dy" -le 60 ] ||
  { echo "the hover balloon is not beside its cell"; exit 1; }
sleep 0.3
"$grab" "$out/wayland_hover_balloon.png" >/dev/null
mapfile -t seen < <(colours $((x0 + hx + 100)) $((y0 + hy + hh - 8)))
yellowish "${seen[0]}" || { echo "no hover balloon beside the cell: ${seen[0]}"; exit 1; }

# Minimised with its title bar button, the window leaves the screen; a
# second start brings it back.
inside="$((x0 + 400)) $((y0 + 300))"
xdotool mousemove $((x0 + 715)) $((y0 + 14)) click 1
gone=""
for _ in $(seq 50); do
  [ "$(colours $inside)" = "#204060" ] && { gone=1; break; }
  sleep 0.1
done
[ -n "$gone" ] || { echo "the window did not minimise"; exit 1; }
timeout 10 "$program" >"$work/log2" 2>&1 || { echo "the second start failed"; cat "$work/log2"; exit 1; }
back=""
for _ in $(seq 50); do
  [ "$(colours $inside)" != "#204060" ] && { back=1; break; }
  sleep 0.1
done
"$grab" "$out/wayland_second_start.png" >/dev/null
[ -n "$back" ] || { echo "a second start did not bring the window back"; exit 1; }
echo "wayland test passed"
