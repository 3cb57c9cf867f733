#!/bin/sh
# Long autoplay runs, not part of the test suite:
#   scripts/soak.sh [LEVELS]          the release build plays LEVELS levels (default 10000) in one
#                                     process with the smart bot, printing resident memory, live
#                                     objects, tweens and listeners every hundred levels, and the
#                                     levels won and lost, factory visits, error lines and the most
#                                     memory resident so far every thousand
#   scripts/soak.sh --asan [LEVELS]   the asan-ubsan build plays LEVELS levels (default 100)
# Each run uses a fresh data folder of its own.
set -eu
cd "$(dirname "$0")/.."
preset=release
levels=10000
if [ "${1:-}" = "--asan" ]; then
    preset=asan-ubsan
    levels=100
    shift
fi
levels=${1:-$levels}
if [ ! -d "build/$preset" ]; then cmake --preset "$preset" >/dev/null; fi
cmake --build --preset "$preset" -j4 --target monster-parade >/dev/null
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"build/$preset/monster-parade" --autoplay --levels "$levels" --data-dir "$data" | grep --line-buffered -v '^level '
