#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs the Debian packages the build, the program and the tests need
# (only those missing), through apt-get, with sudo when not root.
set -euo pipefail
packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-private-dev qt6-multimedia-dev libxcb1-dev libxcb-shm0-dev libxcb-render0-dev libxcb-randr0-dev libasound2-dev
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-libav
  stress-ng xvfb openbox xdotool x11-utils imagemagick
  pulseaudio pulseaudio-utils sox ffmpeg xdg-utils desktop-file-utils fonts-dejavu-core fonts-dejavu-extra python3
  clang libclang-rt-14-dev
  libisofs-dev xorriso genisoimage
  libfuse3-dev fuse3
  dosbox wine wine64 gcc-mingw-w64-x86-64
  weston xwayland qt6-wayland
  dpkg-dev file lintian appstream man-db groff-base
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then exit 0; fi
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
