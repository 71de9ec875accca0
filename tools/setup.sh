#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing the player need.
# Safe to run again: apt-get skips what is already installed.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libmpg123-dev libsdl2-dev libpulse-dev
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils imagemagick
  lame sox libsox-fmt-mp3
  desktop-file-utils time python3
  pulseaudio pulseaudio-utils
  # runtime of the player on a desktop
  qt6-qpa-plugins
)

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${packages[@]}"
