#!/bin/sh
# Installs what is missing, builds the release preset and starts the game.
# Extra arguments go to the game, e.g. scripts/play.sh --headless --frames 600
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target monster-parade
exec build/release/monster-parade "$@"
