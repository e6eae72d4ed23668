#!/usr/bin/env bash
# Quick clicks through a real X server with a window manager: the test
# program shows the window under openbox and has xdotool click its arrows.
set -euo pipefail
source "$(dirname "$0")/xvfb.sh"
tests="$1"

smoke_begin
start_xvfb
use_own_user_folders
start_openbox
"$tests"
