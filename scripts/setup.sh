#!/usr/bin/env bash
# Installs what the build needs on Debian or Ubuntu when it is missing: with
# "game" first, only what the game itself needs, otherwise the test tools too;
# packages named as (further) arguments are installed beside it.
set -euo pipefail
packages=(cmake g++ make pkg-config libsdl2-dev)
if [ "${1:-}" = "game" ]; then
  shift
else
  packages+=(clang-format libgtest-dev libbenchmark-dev clang-14 libclang-rt-14-dev)
  # The window's tests: an X server, a Wayland compositor, pointer moves and screenshots.
  packages+=(xvfb weston xdotool imagemagick)
  # The Windows build and its tests under Wine (GoogleTest's sources come with
  # libgtest-dev, in /usr/src/googletest).
  packages+=(mingw-w64 wine wine64)
fi
packages+=("$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
