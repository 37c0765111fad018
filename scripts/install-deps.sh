#!/usr/bin/env bash
# Installs the toolchain and libraries that FENTO builds and tests with, on Debian 12.
# Idempotent: it does nothing (and prints nothing) when everything is already there.
set -euo pipefail

packages=(
  g++ make cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev qt6-svg-dev
  libgl-dev libqt6opengl6-dev libxkbcommon-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth imagemagick poppler-utils
  openbox xdotool x11-utils libxcb1-dev libx11-dev
  # The fonts of a common desktop: the tests run with the faces a person's desktop resolves to.
  fonts-noto-mono fonts-liberation fonts-dejavu
  # The desktop monkey finds buttons by name through the accessibility bus.
  gir1.2-atspi-2.0 python3-gi at-spi2-core dbus-daemon gdb
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
SUDO=
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
