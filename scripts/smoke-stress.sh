#!/usr/bin/env bash
# Runs each smoke test of a built tree many times in a row while another X
# session (its own Xvfb, openbox, tray host and a running program) keeps
# working beside it, and says how many runs of each passed. It is how the
# smoke tests are shown to hold on a busy machine; CI does not run it.
#
#   scripts/smoke-stress.sh [BUILD_DIR] [RUNS]     (defaults: build, 25)
#
# Set BUSY=2 to load the machine with that many busy loops as well, JOBS=3 to
# run three tests side by side (each one's runs still one after another), and
# TESTS='regex' to run only the smoke tests whose names match.
set -uo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
runs="${2:-25}"
program="$build/src/app/noctiva"
[ -x "$program" ] || {
  echo "no program at $program: build the tree first"
  exit 2
}

# The other session: the servers the smoke tests use, on a display of its
# own, and the program running in it, which the window manager and the tray
# host keep busy with its clock and its tray icon.
# shellcheck source=../tests/smoke/xvfb.sh
source tests/smoke/xvfb.sh
work="$(mktemp -d)"
busy_pids=()
other_pid=""
finish() {
  [ -n "$other_pid" ] && kill "$other_pid" 2>/dev/null
  for pid in "${busy_pids[@]}"; do kill "$pid" 2>/dev/null; done
  stop_x
  rm -rf "$work"
}
trap finish EXIT
start_xvfb
start_openbox
start_tray
(
  use_own_user_folders
  exec "$program" >"$work/other.log" 2>&1
) &
other_pid=$!
wait_for 60 window_viewable || {
  echo "the program of the other session did not show its window"
  exit 1
}
echo "other session on $DISPLAY, program $other_pid"
# The smoke tests start their own servers; they must not find this display.
unset DISPLAY QT_QPA_PLATFORM

for ((i = 0; i < ${BUSY:-0}; i++)); do
  (while :; do :; done) &
  busy_pids+=($!)
done

mapfile -t tests < <(ctest --test-dir "$build" -N -R "${TESTS:-^smoke\.}" | awk '/Test +#/ {print $3}')
# repeat TEST: its runs one after another; the failures' output, then a line
# "TEST: N of RUNS passed"; status 1 when a run failed.
repeat() {
  local test="$1" log="$work/$1.log" passed=0 run
  for ((run = 1; run <= runs; run++)); do
    if ctest --test-dir "$build" -R "^${test//./\\.}\$" --output-on-failure >"$log" 2>&1; then
      passed=$((passed + 1))
    else
      echo "$test: run $run failed:"
      sed 's/^/  /' "$log"
    fi
  done
  echo "$test: $passed of $runs passed"
  [ "$passed" -eq "$runs" ]
}
failed=0
running=()
for test in "${tests[@]}"; do
  repeat "$test" &
  running+=($!)
  if [ "${#running[@]}" -ge "${JOBS:-1}" ]; then
    wait "${running[0]}" || failed=1
    running=("${running[@]:1}")
  fi
done
for pid in "${running[@]}"; do wait "$pid" || failed=1; done
[ "$failed" -eq 0 ]
