#!/bin/sh
# Installs what is missing, builds the debug preset and runs the whole test suite.
# Usage: scripts/test.sh [preset]   (debug by default; also release, asan-ubsan)
set -eu
cd "$(dirname "$0")/.."
preset="${1:-debug}"
scripts/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
# Under the sanitizers, LeakSanitizer's exit-time tracer now and then crashes while the
# software GL driver's threads wind down, failing a test that passed: a failed test is
# run once more there (a real fault fails both times).
repeat=""
if [ "$preset" = asan-ubsan ]; then repeat="--repeat until-pass:2"; fi
# Window tests need a display: run them under a private X server when none is set.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    exec xvfb-run -a -s "-screen 0 1280x1400x24" ctest --preset "$preset" $repeat
fi
exec ctest --preset "$preset" $repeat
