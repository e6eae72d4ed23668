#!/usr/bin/env bash
# The sync dialog's password in a real secret store: gnome-keyring-daemon on
# a session bus of the test's own (dbus-run-session), its login keyring made
# and unlocked with a known password; the daemon ends with that bus.
# keyring_test.sh NOTE_SYNC_DIALOG_TESTS
set -euo pipefail
tests="$1"
if ! command -v gnome-keyring-daemon >/dev/null || ! command -v dbus-run-session >/dev/null; then
    echo "no gnome-keyring-daemon or dbus-run-session: skipped"
    exit 77
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_RUNTIME_DIR="$work/run"
export NOCTIVA_KEYRING_TEST=1 QT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY
dbus-run-session -- bash -c '
    set -euo pipefail
    eval "$(printf "test-keyring\n" | gnome-keyring-daemon --unlock --components=secrets)"
    export GNOME_KEYRING_CONTROL
    "$1" theSecretStoreHoldsThePassword
' _ "$tests" 2>&1
