#!/usr/bin/env bash
# Installs what is needed, builds the player and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh
cmake --preset dev -DTUNEWHIRL_TESTS=OFF -DTUNEWHIRL_BENCHMARKS=OFF
cmake --build --preset dev --target tunewhirl -j "$(nproc)"
exec ./build/dev/tunewhirl "$@"
