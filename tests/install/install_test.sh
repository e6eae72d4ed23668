#!/usr/bin/env bash
# Installs the build into a temporary root (DESTDIR) and checks the result:
# - the programs, the man page, the icons, the menu entry and the metainfo are
#   where the desktop looks for them;
# - the menu entry and the metainfo pass their validators;
# - the installed tool finds the installed description packages;
# - the installed program starts under Xvfb from that prefix and ends with
#   status 0 on SIGTERM.
set -euo pipefail
source "$(dirname "$0")/../smoke/xvfb.sh"
build="$1"

work="$(mktemp -d)"
app_pid=""
xvfb_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill -9 "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

root="$work/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install failed"; }
usr="$root/usr"

for f in bin/noctiva bin/noctiva-moon; do
  [ -x "$usr/$f" ] || fail "$f is not installed as a program"
done
for page in noctiva noctiva-moon; do
  [ -s "$usr/share/man/man1/$page.1.gz" ] || fail "no man page of $page"
done
desktop="$usr/share/applications/noctiva.desktop"
metainfo=$(ls "$usr"/share/metainfo/*.metainfo.xml 2>/dev/null | sed -n 1p)
[ -f "$desktop" ] || fail "no menu entry"
[ -n "$metainfo" ] || fail "no AppStream metainfo"
[ -f "$usr/share/icons/hicolor/scalable/apps/noctiva.svg" ] || fail "no scalable icon"
for size in 16 22 24 32 48 64 128 256; do
  png="$usr/share/icons/hicolor/${size}x${size}/apps/noctiva.png"
  [ -f "$png" ] || fail "no ${size}px icon"
  # PNG signature, then the IHDR width and height as 32-bit big-endian numbers.
  hex=$(od -An -tx1 -N24 "$png" | tr -d ' \n')
  sig=${hex:0:16} w=${hex:32:8} h=${hex:40:8}
  [ "$sig" = "89504e470d0a1a0a" ] || fail "the ${size}px icon is not a PNG"
  [ $((16#$w)) -eq "$size" ] && [ $((16#$h)) -eq "$size" ] ||
    fail "the ${size}px icon is $((16#$w))x$((16#$h))"
done

desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the menu entry"
appstreamcli validate --no-net "$metainfo" >"$work/as.log" 2>&1 ||
  { cat "$work/as.log"; fail "appstreamcli rejects the metainfo"; }
# The installed tree as a whole: the metainfo finds its menu entry and icon.
appstreamcli validate-tree --no-net "$root" >"$work/tree.log" 2>&1 ||
  { cat "$work/tree.log"; fail "appstreamcli rejects the installed tree"; }
# The entry starts a program that the installation holds, with the icon it names.
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$usr/bin/$exec_name" ] || fail "the menu entry starts '$exec_name', which is not installed"
icon_name=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$usr/share/icons/hicolor/scalable/apps/$icon_name.svg" ] || fail "no icon named '$icon_name'"

"$usr/bin/noctiva-moon" --utc-offset 180 report --at 2009-12-09T18:30 >"$work/moon.txt" ||
  fail "the installed noctiva-moon does not run"
grep -q "23" "$work/moon.txt" || fail "the installed noctiva-moon printed no lunar day"
# The installed packages are found through the prefix alone.
(cd "$work" && XDG_DATA_DIRS=/nonexistent XDG_DATA_HOME=/nonexistent \
  "$usr/bin/noctiva-moon" --json page --at 2009-12-09T18:30 >"$work/page.json" 2>"$work/page.err") ||
  fail "the installed noctiva-moon cannot compose a page"
grep -q '"category": "Лунные дни"' "$work/page.json" && [ ! -s "$work/page.err" ] ||
  { cat "$work/page.err"; fail "the installed noctiva-moon does not find the installed packages"; }

start_xvfb
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/run"
export XDG_DATA_HOME="$work/data" XDG_DATA_DIRS="$usr/share"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset XDG_SESSION_ID
# Started from outside the build tree, so nothing of the build is at hand.
(cd "$work" && exec "$usr/bin/noctiva") >"$work/log" 2>&1 &
app_pid=$!
sleep 3
kill -0 "$app_pid" 2>/dev/null || { cat "$work/log"; fail "the installed program ended at start"; }
kill -TERM "$app_pid"
for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "SIGTERM did not end the installed program"
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || { cat "$work/log"; fail "the installed program ended with status $status"; }
echo "install test passed"
