#!/usr/bin/env bash
# Start-up time, memory and idle wake-ups of the program beside a bare Qt
# window (bench/startup/bare_window.cpp), measured the same way in one run:
#
#   bench/startup.sh [BUILD_DIR]      (default: build; needs the targets
#                                      noctiva, noctiva_packages, bare_window,
#                                      until_viewable)
#
# PROGRAM=path measures another build of the program instead, BEFORE=path one
# more beside the two, in the same turns (a copy of an older build, with the
# description packages and aboutpage.html beside it, as the build tree has
# them).
#
# Under an X server of its own (Xvfb) with openbox, each start with fresh
# settings, cache and runtime folders:
# - the time from the exec to the main window being viewable (mapped with its
#   frame), as until_viewable sees it from the X server: STARTS starts of
#   each (default 9), the two programs taking turns; the median;
# - idle (IDLE_RUNS starts of each, default 3; the medians): the wake-ups per
#   second, the context switches (voluntary and not) of all the process's
#   threads, over the first IDLE_SECONDS (default 10) after the window showed
#   ("wake/s") and over the IDLE_SECONDS after those ("then"); VmRSS and
#   RssAnon from /proc/PID/status at the end;
# - the same wake-ups and memory of the program started into a notification
#   area (trayer), its window hidden.
# The pointer rests in a corner of the screen, off both windows. Without a
# session bus, as the smoke tests run, unless SESSION_BUS=1 (dbus-run-session).
#
# A benchmark, not a test: it reports, it does not judge.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
program="${PROGRAM:-$build/src/app/noctiva}"
bare="$build/bench/bare_window"
launcher="$build/bench/until_viewable"
starts="${STARTS:-9}"
idle="${IDLE_SECONDS:-10}"
idle_runs="${IDLE_RUNS:-3}"
for f in "$program" "$bare" "$launcher"; do
  [ -x "$f" ] || { echo "missing $f: cmake --build $build --target noctiva bare_window until_viewable"; exit 2; }
done

if ! ls "$(dirname "$program")"/*.mpk >/dev/null 2>&1; then
  echo "note: no description package beside $program: it starts on the about page"
fi

if [ "${SESSION_BUS:-0}" = 1 ] && [ -z "${NOCTIVA_BENCH_IN_BUS:-}" ]; then
  NOCTIVA_BENCH_IN_BUS=1 PROGRAM="$program" exec dbus-run-session -- "$0" "$build"
fi
if [ -z "${NOCTIVA_BENCH_IN_BUS:-}" ]; then
  unset DBUS_SESSION_BUS_ADDRESS
fi
unset XDG_SESSION_ID SESSION_MANAGER

work="$(mktemp -d)"
source "$here/../tests/smoke/xvfb.sh"
app_pid=""
tray_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill -9 "$app_pid" 2>/dev/null || true
  [ -n "$tray_pid" ] && kill "$tray_pid" 2>/dev/null || true
  stop_x
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb
start_openbox
xdotool mousemove 0 767

run=0
# fresh_folders: settings, cache and runtime folders of a first start.
fresh_folders() {
  run=$((run + 1))
  export XDG_CONFIG_HOME="$work/$run/config" XDG_CACHE_HOME="$work/$run/cache" \
    XDG_RUNTIME_DIR="$work/$run/run"
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
}

# start TITLE PROGRAM...: starts the program under the launcher and sets
# app_pid and app_ms once its window whose title begins with TITLE is viewable.
start() {
  local title="$1"
  shift
  coproc LAUNCH { exec "$launcher" "$title" 30000 "$@" 2>"$work/log"; }
  launch_pid=$LAUNCH_PID
  read -r app_pid app_ms <&"${LAUNCH[0]}"
  if [ "$app_ms" = timeout ]; then
    echo "no window of $1 in 30 s"
    cat "$work/log"
    exit 1
  fi
}
# stop: ends the program by its id and waits for the launcher, its parent.
stop() {
  kill "$app_pid" 2>/dev/null || true
  wait "$launch_pid" 2>/dev/null || true
  app_pid=""
}

# switches PID: "TID COUNT" per thread, the context switches so far.
switches() {
  local status
  for status in /proc/"$1"/task/*/status; do
    awk -v tid="$(basename "$(dirname "$status")")" \
      '/^(voluntary|nonvoluntary)_ctxt_switches/ {n += $2} END {print tid, n}' "$status" 2>/dev/null || true
  done
}
# rate BEFORE AFTER: wake-ups per second between two snapshots IDLE s apart
# (a thread that ended meanwhile is not counted; a new one from 0).
rate() {
  awk -v secs="$idle" 'NR == FNR {b[$1] = $2; next} {n += $2 - b[$1]} END {printf "%.1f", n / secs}' \
    <(echo "$1") <(echo "$2")
}
# idle_figures PID: "STEADY_WAKEUPS_PER_S RSS_KB ANON_KB FIRST_WAKEUPS_PER_S":
# the wake-ups of the first IDLE seconds after the window showed (the
# start's last steps, the splash's closing, the caret's blinking), then of
# the next IDLE seconds, idle; the memory at their end.
idle_figures() {
  local s0 s1 s2
  s0="$(switches "$1")"
  sleep "$idle"
  s1="$(switches "$1")"
  sleep "$idle"
  s2="$(switches "$1")"
  local rss anon
  rss="$(awk '/^VmRSS/ {print $2}' "/proc/$1/status")"
  anon="$(awk '/^RssAnon/ {print $2}' "/proc/$1/status")"
  echo "$(rate "$s1" "$s2") $rss $anon $(rate "$s0" "$s1")"
}

median() { sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

declare -A times idles
bare_title="Bare Qt window"
app_title="Tarvel Noctiva"
echo "starts: $starts of each, idle: $idle s x $idle_runs"
for i in $(seq "$starts"); do
  fresh_folders
  start "$bare_title" "$bare"
  times[bare]+="$app_ms "
  bare_ms="$app_ms"
  stop
  fresh_folders
  start "$app_title" "$program"
  times[app]+="$app_ms "
  stop
  echo "start $i: bare window $bare_ms ms, noctiva $app_ms ms"
  if [ -n "${BEFORE:-}" ]; then
    fresh_folders
    start "$app_title" "$BEFORE"
    times[old]+="$app_ms "
    stop
    echo "         before: $app_ms ms"
  fi
done
for i in $(seq "$idle_runs"); do
  fresh_folders
  start "$bare_title" "$bare"
  idles[bare]+="$(idle_figures "$app_pid");"
  stop
  fresh_folders
  start "$app_title" "$program"
  idles[app]+="$(idle_figures "$app_pid");"
  stop
  if [ -n "${BEFORE:-}" ]; then
    fresh_folders
    start "$app_title" "$BEFORE"
    idles[old]+="$(idle_figures "$app_pid");"
    stop
  fi
done

# The program in a notification area, started there ("Сворачиваться в значок").
fresh_folders
mkdir -p "$XDG_CONFIG_HOME/Tarvel_Programming"
printf '[Noctiva]\nToTray=True\n' >"$XDG_CONFIG_HOME/Tarvel_Programming/Noctiva.ini"
trayer --edge bottom --align right --widthtype pixel --width 64 --height 32 \
  --SetDockType true --expand false >"$work/trayer.log" 2>&1 &
tray_pid=$!
tray_has() { xwininfo -root -tree 2>/dev/null | awk -v want="$1" '$0 ~ want {found = 1} END {exit !found}'; }
for _ in $(seq 100); do tray_has '"panel"' && break; sleep 0.1; done
"$program" >"$work/log" 2>&1 &
app_pid=$!
# Its icon embedded in the tray host.
for _ in $(seq 100); do tray_has '\\("noctiva"' && break; sleep 0.1; done
tray_figures="$(idle_figures "$app_pid")"
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=""

# line NAME MS "WAKEUPS RSS_KB ANON_KB FIRST": one line of the table.
line() {
  read -r w r a f <<<"$3"
  awk -v n="$1" -v t="$2" -v w="$w" -v r="$r" -v a="$a" -v f="$f" \
    'BEGIN {printf "%-14s %9s %8.1f MB %8.1f MB %8s %8s\n", n, t, r / 1024, a / 1024, f, w}'
}
# medians NAME: the median start time, and of each idle figure.
median_ms() { tr ' ' '\n' <<<"${times[$1]}" | awk NF | median; }
median_idle() {
  local k
  for k in 1 2 3 4; do
    tr ';' '\n' <<<"${idles[$1]}" | awk -v k="$k" 'NF {print $k}' | median
  done | paste -sd ' '
}
echo
printf '%-14s %9s %11s %11s %8s %8s\n' "" "ms" "VmRSS" "RssAnon" "wake/s" "then"
bare_ms="$(median_ms bare)"
app_ms="$(median_ms app)"
line "bare window" "$bare_ms" "$(median_idle bare)"
line "noctiva" "$app_ms" "$(median_idle app)"
if [ -n "${BEFORE:-}" ]; then
  line "before" "$(median_ms old)" "$(median_idle old)"
fi
line "in the tray" "-" "$tray_figures"
awk -v a="$app_ms" -v b="$bare_ms" 'BEGIN {printf "start-up: %.2f times the bare window\n", a / b}'
if [ -n "${BEFORE:-}" ]; then
  awk -v a="$(median_ms old)" -v b="$bare_ms" 'BEGIN {printf "before:   %.2f times the bare window\n", a / b}'
fi
