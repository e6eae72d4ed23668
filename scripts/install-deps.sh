#!/usr/bin/env bash
# Installs the Debian 12 packages Noctiva needs to build, run and test,
# skipping apt altogether when every one is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libqt6svg6-dev qt6-translations-l10n
  qtkeychain-qt6-dev gnome-keyring
  libzip-dev zipcmp zipmerge ziptool nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core tzdata xvfb xauth xdotool x11-utils openbox trayer dunst dbus-daemon weston qt6-wayland
  libical-dev python3-icalendar python3-ephem libnova-dev
  python3-radicale python3-caldav
  python3-pyatspi at-spi2-core dbus-daemon
  desktop-file-utils appstream libglib2.0-bin
  lintian file man-db dpkg-dev
  clang libclang-rt-14-dev
  libcli11-dev zsh
  poppler-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" = "install ok installed" ]; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
