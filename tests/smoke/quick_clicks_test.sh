#!/usr/bin/env bash
# Quick clicks through a real X server with a window manager: the test
# program shows the window under openbox and has xdotool click its arrows.
set -euo pipefail
source "$(dirname "$0")/xvfb.sh"
tests="$1"

work="$(mktemp -d)"
cleanup() {
  stop_openbox
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
start_openbox
"$tests"
