#!/usr/bin/env bash
# The settings folder on a small filesystem that is full: the program starts,
# is told to end by SIGTERM, and must end at once with one line on stderr
# saying the settings were not saved and exit status 1, leaving the settings
# file (and its notes) exactly as it was. Needs root for the mount; skipped
# (77) otherwise.
set -euo pipefail
source "$(dirname "$0")/xvfb.sh"
program="$1"

[ "$(id -u)" -eq 0 ] || { echo "needs root to mount a tmpfs"; exit 77; }
smoke_begin
test_cleanup() { umount -l "$work/config" 2>/dev/null; }
mkdir -p "$work/config"
mount -t tmpfs -o size=64k tmpfs "$work/config" || { echo "cannot mount a tmpfs"; exit 77; }

start_xvfb
use_own_user_folders
{
  printf '[Noctiva]\nTop=1500\nLeft=1500\n'
  for d in $(seq -w 1 21); do
    printf 'Descriptions\\%s.01.2010=Заметка %s: %s\n' "$d" "$d" "$(printf 'ж%.0s' $(seq 150))"
  done
} >"$settings"
cp "$settings" "$work/before.ini"
# Fill the filesystem until about 2 KiB are left.
free=$(( $(stat -f -c '%a * %S' "$XDG_CONFIG_HOME") ))
head -c $((free - 2048)) /dev/zero >"$XDG_CONFIG_HOME/filler" 2>/dev/null || true

"$program" >"$work/out" 2>"$work/err" &
app_pid=$!
sleep 3
kill -0 "$app_pid" || { echo "the program ended at start"; cat "$work/err"; exit 1; }
kill -TERM "$app_pid"
for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app_pid" 2>/dev/null; then echo "the program did not end (waiting for a click?)"; exit 1; fi
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 1 ] || { echo "exit status $status after settings that were not saved"; exit 1; }

cmp "$settings" "$work/before.ini" || { echo "the settings file changed"; exit 1; }
grep -q "Настройки не сохранены: недостаточно места на диске" "$work/err" ||
  { echo "no word on stderr about the unsaved settings:"; cat "$work/err"; exit 1; }
ls "$(dirname "$settings")" | grep -v -x -e Noctiva.ini && { echo "files left beside the settings"; exit 1; }
echo "full-disk exit test passed"
