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
  # private sound servers for the output tests and the whole-program benchmark,
  # their monitor, and mpv beside us in the benchmark
  pulseaudio pulseaudio-utils mpv
  # runtime of the player on a desktop
  qt6-qpa-plugins
)

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

export DEBIAN_FRONTEND=noninteractive
# Waits for another apt-get that holds the package lock, instead of failing.
$sudo apt-get -o DPkg::Lock::Timeout=600 update -q
$sudo apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${packages[@]}"
