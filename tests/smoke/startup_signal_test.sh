#!/usr/bin/env bash
# SIGTERM or SIGHUP at every moment of start-up: each start, signalled after a
# delay, must end within a few seconds and, once the program catches the
# signal, through its exit path, which writes the settings ("Top", "InTray").
# Two sweeps: delays counted from the launch (splash, window load, first
# events), and delays counted from the moment the program's handlers are in
# place (the window load and the first turns of the event loop, finely).
# A signal that comes before the program has set its handlers (the loader is
# still at work) gets the system's default action; that is allowed, as long
# as the program ends.
set -uo pipefail
source "$(dirname "$0")/xvfb.sh"
program="$1"

app_pid=""
smoke_begin
start_xvfb
unset XDG_SESSION_ID

# The program's name as the kernel shows it (at most 15 characters).
comm="$(basename "$program")"
comm="${comm:0:15}"

# Whether process $1 runs the program (not the shell that is about to start
# it, whose handlers are the shell's) and catches signal number $2 (0: runs
# the program).
catches() {
  local line name="" mask=""
  while read -r line; do
    case "$line" in
      Name:*) name="${line#Name:}" ;;
      SigCgt:*) mask="${line#SigCgt:}" ;;
    esac
  done <"/proc/$1/status" 2>/dev/null || return 1
  name="${name//[[:space:]]/}"
  mask="${mask//[[:space:]]/}"
  [ "$name" = "$comm" ] && { (($2 == 0)) || (((0x$mask >> ($2 - 1)) & 1)); }
}

# Waits $1 microseconds without leaving the shell (a forked sleep alone takes
# about a millisecond, longer than some moments of start-up last).
spin_us() {
  local end=$((${EPOCHREALTIME/./} + $1))
  if (($1 > 5000)); then
    sleep "$(printf '%d.%06d' $((($1 - 3000) / 1000000)) $((($1 - 3000) % 1000000)))"
  fi
  while ((${EPOCHREALTIME/./} < end)); do :; done
}

signum() { case "$1" in TERM) echo 15 ;; HUP) echo 1 ;; esac; }

failures=0
runs=0
# run SIGNAL DELAY_US FROM [SECOND_SIGNAL]; FROM is "launch" (the program is
# loaded: the shell that starts it is gone) or "handlers".
run() {
  local sig="$1" delay_us="$2" from="$3" second="${4:-}"
  ((failures < 3)) || return 0 # enough to show the fault; each costs 5 s
  local dir="$work/run$runs"
  runs=$((runs + 1))
  mkdir -p "$dir/config/Tarvel_Programming" "$dir/cache" "$dir/run"
  chmod 700 "$dir/run"
  XDG_CONFIG_HOME="$dir/config" XDG_CACHE_HOME="$dir/cache" XDG_RUNTIME_DIR="$dir/run" \
    "$program" >"$dir/log" 2>&1 &
  app_pid=$!
  # Polled without a pause: the signal is to follow the moment closely.
  local since=${EPOCHREALTIME/./} mark=0
  [ "$from" = handlers ] && mark=15
  while ! catches "$app_pid" "$mark" && ((${EPOCHREALTIME/./} - since < 10000000)); do :; done
  since=${EPOCHREALTIME/./}
  spin_us $((since + delay_us - ${EPOCHREALTIME/./}))
  local caught=no
  catches "$app_pid" "$(signum "$sig")" && caught=yes
  kill "-$sig" "$app_pid" 2>/dev/null
  if [ -n "$second" ]; then
    sleep 0.05
    kill "-$second" "$app_pid" 2>/dev/null
  fi
  local ended=no
  for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || { ended=yes; break; }
    sleep 0.05
  done
  local what="SIG$sig ${delay_us} us after the $from${second:+, then SIG$second}"
  if [ "$ended" = no ]; then
    echo "FAIL: $what: still running 5 s later"
    kill -9 "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
    app_pid=""
    failures=$((failures + 1))
    return
  fi
  wait "$app_pid"
  local status=$?
  app_pid=""
  local ini="$dir/config/Tarvel_Programming/Noctiva.ini"
  if [ "$status" -eq 0 ] && grep -q '^Top=' "$ini" 2>/dev/null &&
    grep -q '^InTray=' "$ini" 2>/dev/null; then
    return
  fi
  if [ "$caught" = no ] && [ "$status" -eq $((128 + $(signum "$sig"))) ]; then
    return  # ended by the default action before the program took the signal
  fi
  echo "FAIL: $what: exit status $status, settings:"
  cat "$ini" 2>/dev/null || echo "(no settings file)"
  cat "$dir/log"
  failures=$((failures + 1))
}

start=$(date +%s%N)
sig=TERM
for delay in $(seq 0 50000 600000); do
  run "$sig" "$delay" launch
  if [ "$sig" = TERM ]; then sig=HUP; else sig=TERM; fi
done
# The first milliseconds after the handlers are in place, finely: the window
# is still loading and runs events of its own in between.
for delay in $(seq 0 100 3000) $(seq 5000 20000 145000); do
  if (((delay / 100) % 3 == 2)); then
    run HUP "$delay" handlers TERM  # logout: SIGHUP, then SIGTERM
  elif (((delay / 100) % 2 == 0)); then
    run TERM "$delay" handlers
  else
    run HUP "$delay" handlers
  fi
done
elapsed=$((($(date +%s%N) - start) / 1000000))
echo "$runs starts signalled, $failures failed, ${elapsed} ms"
[ "$failures" -eq 0 ]
