#!/usr/bin/env bash
# The real program with a hostile description package in the user's package
# folder, chosen at start: its pages name a FIFO and /dev/zero as images and
# nest 200,000 elements. The window comes up all the same, with the pages it
# can show and a Russian line for each page left out, nothing reads the FIFO,
# and SIGTERM ends the program through its exit path, which writes the
# settings. (A view that opened the FIFO or laid out the nesting never showed
# its window and let SIGTERM wait.) The bounds below only tell a hang from a
# start: the figures are in docs/performance.md.
set -euo pipefail
source "$(dirname "$0")/xvfb.sh"
program="$1"
cmake="$2"
zip_package="$3" # the build's own script that makes a package of a folder of pages

smoke_begin
test_cleanup() { [ -z "${writer_pid:-}" ] || kill "$writer_pid" 2>/dev/null; }
start_xvfb
use_own_user_folders
export XDG_DATA_HOME="$work/data"
mkdir -p "$XDG_DATA_HOME/noctiva" "$work/pages"
mkfifo "$work/fifo"

# The lunar-day pages name the FIFO and /dev/zero as images, every other page
# nests 200,000 elements, so that any date shows both kinds.
images="$work/images.htm"
printf '<p>hostile<img src="%s"><img src="/dev/zero"></p>' "$work/fifo" >"$images"
nested="$work/nested.htm"
awk 'BEGIN { for (i = 0; i < 200000; i++) printf "<div>" }' >"$nested"
for n in $(seq -w 1 30); do cp "$images" "$work/pages/md_$n.htm"; done
for n in $(seq -w 1 12); do cp "$nested" "$work/pages/z_$n.htm"; done
for n in 00 01 02 03 04; do cp "$nested" "$work/pages/f_$n.htm"; done
for n in 01 02 03 04; do cp "$nested" "$work/pages/q_$n.htm"; done
for n in 01 02; do cp "$nested" "$work/pages/vn_$n.htm"; done
# "0" sorts before every other category: the package is the first, chosen at start.
(cd "$work/pages" &&
  "$cmake" -DPAGES_DIR="$work/pages" -DPACKAGE="$XDG_DATA_HOME/noctiva/0hostile.mpk" \
    -P "$zip_package")

"$program" >"$work/log" 2>&1 &
app_pid=$!
if ! timeout 30 xdotool search --sync --onlyvisible --name "^Tarvel Noctiva" >/dev/null; then
  echo "no window within 30 s"
  cat "$work/log"
  exit 1
fi
grep 'is left out' "$work/log" >/dev/null || { echo "no page was left out"; cat "$work/log"; exit 1; }
composed="$XDG_CACHE_HOME/Tarvel_Programming/Noctiva/Current_page.html"
grep 'hostile' "$composed" >/dev/null || { echo "the package's page is not shown"; exit 1; }
if grep -e '<img' -e '<div>' "$composed" >/dev/null; then
  echo "the composed page kept an image or the nesting"
  exit 1
fi
# Nothing has opened the FIFO: a writer would be let through at once.
(exec 3>"$work/fifo" && echo opened >"$work/fifo-opened") &
writer_pid=$!
sleep 1
if [ -e "$work/fifo-opened" ]; then echo "the FIFO was opened"; exit 1; fi

end_program
grep '^Category=0' "$settings" >/dev/null ||
  { echo "settings were not written at exit"; cat "$settings" 2>/dev/null; exit 1; }
echo "hostile package test passed"
