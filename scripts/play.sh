#!/usr/bin/env bash
# Sets up, builds and starts the game. Extra arguments go to the game (see README).
# With no display the game runs headless: the autopilot plays the stored level and prints its progress.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build -j "$(nproc)" --target busride
args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  args=(--headless "${args[@]}")
fi
exec build/src/busride "${args[@]}"
