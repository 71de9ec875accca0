#!/usr/bin/env bash
# Installs what is needed, builds the player and starts it. The player has a
# build folder of its own (build/app), so running it never changes the builds
# the tests run in.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh
cmake --preset app
cmake --build --preset app -j "$(nproc)"
exec ./build/app/tunewhirl "$@"
