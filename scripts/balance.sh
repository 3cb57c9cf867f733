#!/bin/sh
# The balance report: every level of the content played by the smart and the
# careless bot over several seeds, in parallel processes, on a release build.
# Writes levels.txt, levels.csv, plays.jsonl and winrate.svg to the folder
# (default build/balance) and prints the table and the stretch figures.
#   scripts/balance.sh [--seeds K] [--jobs J] [--levels N] [--out DIR]
set -eu
cd "$(dirname "$0")/.."
if [ ! -d build/release ]; then cmake --preset release >/dev/null; fi
cmake --build --preset release -j4 --target balance-report >/dev/null
case " $* " in
*" --out "*) exec build/release/balance-report "$@" ;;
*) exec build/release/balance-report --out build/balance "$@" ;;
esac
