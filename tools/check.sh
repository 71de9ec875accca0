#!/usr/bin/env bash
# Installs what is needed, then builds and runs every test twice: once in the
# optimised build and once under AddressSanitizer and UndefinedBehaviorSanitizer.
# Fails on any failing or skipped test, on any sanitizer report and on any
# compiler warning (the presets make warnings errors).
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh

# Qt warns at every start without a runtime folder of the user's own.
if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "${XDG_RUNTIME_DIR}" ]; then
  XDG_RUNTIME_DIR="$(mktemp -d)"
  chmod 700 "$XDG_RUNTIME_DIR"
  export XDG_RUNTIME_DIR
fi

# The asan test preset sets the sanitizers' options (with tools/lsan.supp).
jobs="$(nproc)"
for preset in dev asan; do
  echo "== $preset build =="
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests =="
  log="build/$preset/ctest.log"
  ctest --preset "$preset" 2>&1 | tee "$log"
  # A test that skips itself here is a test CI never runs.
  if grep -q '(Skipped)$' "$log"; then
    echo "FAIL: tests were skipped in the $preset build" >&2
    exit 1
  fi
done
