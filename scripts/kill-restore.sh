#!/usr/bin/env bash
# Kills the headless game with SIGKILL at random moments of an endless factory
# visit, N times, and checks at every restart that the stores hold what the
# game last wrote and that the factory restores what the stores hold: the
# balance, the carried stack, every site's and seller's bill and the machines'
# counts (the game's --factory-journal / --check-restore do the comparing).
#
#   scripts/kill-restore.sh [N] [--game PATH] [--dir DIR] [--max-seconds S]
#
# N kills (default 20); the game defaults to build/release/monster-parade (else
# build/debug); DIR (default a fresh temporary folder) holds the data folder,
# the journals and each run's output. Each run is killed after a random 0.5 to
# S seconds (default 3). Prints the figures; exit code 1 when a difference was
# found or no restart could be checked.
set -u
n=20
game=""
dir=""
max=3
while [ $# -gt 0 ]; do
    case "$1" in
    --game) game="$2"; shift 2 ;;
    --dir) dir="$2"; shift 2 ;;
    --max-seconds) max="$2"; shift 2 ;;
    -h|--help) sed -n '2,16p' "$0"; exit 0 ;;
    *) n="$1"; shift ;;
    esac
done
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ -z "$game" ]; then
    game="$root/build/release/monster-parade"
    [ -x "$game" ] || game="$root/build/debug/monster-parade"
fi
[ -x "$game" ] || { echo "kill-restore: no game at $game (build it first)" >&2; exit 2; }
[ -n "$dir" ] || dir="$(mktemp -d)"
rm -rf "$dir/data" "$dir"/journal-*.jsonl "$dir"/run-*.txt
mkdir -p "$dir"

kills=0
prev="" # the journal of the last run that got far enough to open one
for i in $(seq 1 "$n"); do
    args=(--factory-walk --data-dir "$dir/data" --factory-journal "$dir/journal-$i.jsonl" --seed "$i"
          --frames 100000000)
    [ -n "$prev" ] && args+=(--check-restore "$prev")
    "$game" "${args[@]}" >"$dir/run-$i.txt" 2>&1 &
    pid=$!
    # 0.2 s to max seconds, in milliseconds.
    ms=$((500 + RANDOM % (max * 1000 - 500)))
    sleep "$((ms / 1000)).$(printf '%03d' $((ms % 1000)))"
    if kill -9 "$pid" 2>/dev/null; then kills=$((kills + 1)); fi
    wait "$pid" 2>/dev/null
    [ -s "$dir/journal-$i.jsonl" ] && prev="$dir/journal-$i.jsonl"
done
# A last restart, left to finish, checks the last kill.
final=(--factory --headless --data-dir "$dir/data" --factory-journal "$dir/journal-final.jsonl" --frames 240)
[ -n "$prev" ] && final+=(--check-restore "$prev")
"$game" "${final[@]}" >"$dir/run-final.txt" 2>&1

checked=0
values=0
differences=0
for f in "$dir"/run-*.txt; do
    while read -r _ v _ _ d _; do
        checked=$((checked + 1))
        values=$((values + v))
        differences=$((differences + d))
    done < <(grep -E '^restore-check: [0-9]+ values checked' "$f")
    grep -E '^restore-check: [^0-9]' "$f" | sed "s|^|$(basename "$f"): |"
done
echo "kill-restore: $kills kills, $checked restores checked ($values values), $differences differences"
[ "$checked" -gt 0 ] && [ "$differences" -eq 0 ]
