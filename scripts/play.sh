#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the optimised game and starts it in a window.
# Extra arguments go to the game (for example: scripts/play.sh --headless --seconds 5).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)" --target vandrel
exec build/release/src/app/vandrel "$@"
