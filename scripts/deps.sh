#!/usr/bin/env bash
# Installs the Debian 12 packages Quillet needs. Sourced by ./run and ./test.
# Quiet and quick when everything is already there.

QUILLET_BUILD_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-multimedia-dev libgl-dev
  libgl1-mesa-dri libglx-mesa0
  libsqlite3-dev nlohmann-json3-dev libsodium-dev
  libxss-dev libxcb1-dev libxcb-screensaver0-dev libxcb-keysyms1-dev libxcb-xinput-dev libxcb-shape0-dev libx11-dev
  libsecret-1-dev libpulse-dev
  libxkbcommon-dev libxkbcommon-x11-dev libxcb-xkb-dev libglib2.0-dev
  fonts-quicksand fonts-dejavu-core fonts-ipafont-gothic
  xvfb xauth openbox trayer x11-utils x11-xserver-utils
)

QUILLET_TEST_PACKAGES=(
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  dbus dbus-x11 xcompmgr gnome-keyring libsecret-tools xdotool
  xserver-xorg-core xserver-xorg-video-dummy
  pulseaudio pulseaudio-utils
  x11-xkb-utils libglib2.0-bin
  desktop-file-utils dex
  openssl python3
)

quillet_install_packages() {
  local wanted=("$@") missing=() p
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]} (run as root to install them)" >&2
    return 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >/dev/null
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}
