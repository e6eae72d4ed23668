#!/usr/bin/env bash
# Where the resident memory goes: the program and a bare Qt window
# (bench/startup/bare_window.cpp), each started once under an X server of its
# own with openbox and fresh settings, left idle for IDLE_SECONDS (default
# 10) after its window showed, then /proc/PID/smaps summed by what is mapped
# (each library or file, the heap, the other anonymous memory), largest
# difference first:
#
#   bench/memory.sh [BUILD_DIR]       (default: build; needs the targets
#                                      noctiva, noctiva_packages, bare_window)
#
# PROGRAM=path accounts another build of the program instead. The figures do
# not depend on the machine's load. A benchmark, not a test: it reports.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
program="${PROGRAM:-$build/src/app/noctiva}"
bare="$build/bench/bare_window"
idle="${IDLE_SECONDS:-10}"
for f in "$program" "$bare"; do
  [ -x "$f" ] || { echo "missing $f: cmake --build $build --target noctiva bare_window"; exit 2; }
done
unset DBUS_SESSION_BUS_ADDRESS XDG_SESSION_ID SESSION_MANAGER

work="$(mktemp -d)"
source "$here/../tests/smoke/xvfb.sh"
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill -9 "$app_pid" 2>/dev/null || true
  stop_x
  rm -rf "$work"
}
trap cleanup EXIT
start_xvfb
start_openbox
xdotool mousemove 0 767

# account NAME TITLE PROGRAM: starts it with fresh folders, waits for its
# window, lets it idle, and writes "KB WHAT" lines to $work/NAME.
account() {
  export XDG_CONFIG_HOME="$work/$1/config" XDG_CACHE_HOME="$work/$1/cache" XDG_RUNTIME_DIR="$work/$1/run"
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  "$3" >"$work/$1.out" 2>&1 &
  app_pid=$!
  wait_for 30 eval "[ -n \"\$(xdotool search --onlyvisible --name '^$2' 2>/dev/null)\" ]" || {
    echo "no window of $3"
    cat "$work/$1.out"
    exit 1
  }
  sleep "$idle" # the idle time measured, not a wait for something
  awk '
    /^[0-9a-f]+-[0-9a-f]+ / {
      what = $6
      if (what == "") what = "[anonymous]"
      sub(/.*\//, "", what)
      sub(/\.so[.0-9]*$/, ".so", what)
      next
    }
    /^Rss:/ {kb[what] += $2}
    END {for (w in kb) if (kb[w] > 0) print kb[w], w}
  ' "/proc/$app_pid/smaps" >"$work/$1.kb"
  grep -E '^(VmRSS|RssAnon|RssFile|RssShmem)' "/proc/$app_pid/status" | tr -s ' \t' ' ' >"$work/$1.status"
  kill "$app_pid"
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
}

account bare "Bare Qt window" "$bare"
account app "Tarvel Noctiva" "$program"

echo "              noctiva      bare"
paste <(cat "$work/app.status") <(cat "$work/bare.status") |
  awk '{printf "%-10s %9s kB %9s kB\n", $1, $2, $5}'
echo
echo "resident kB by mapping, largest difference first (noctiva, bare, difference):"
awk 'NR == FNR {b[$2] = $1; next} {a[$2] = $1} END {
       for (w in a) d[w] = a[w] - b[w]
       for (w in b) if (!(w in a)) d[w] = -b[w]
       for (w in d) printf "%8d %8d %8d  %s\n", a[w], b[w], d[w], w
     }' "$work/bare.kb" "$work/app.kb" | sort -k3,3nr | awk '$3 != 0'
