#!/usr/bin/env python3
"""Writes the enemies and boss powers of assets/levels.json from the difficulty
bands of assets/difficulty.json (see its note for the rule) and the hands the
smart bot brought to each finish in a balance report. Only the "enemyMonsters"
and "bossPower" entries change; the file keeps its layout.
    scripts/balance.sh                                  # writes build/balance/plays.jsonl
    scripts/tune-enemies.py [--check] [PLAYS.jsonl]     # default build/balance/plays.jsonl
--check says what would change and writes nothing.
"""
import collections
import json
import re
import statistics
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"


def catalogue():
    monsters = json.loads((ASSETS / "monsters.json").read_text())
    power, merged = {}, {}
    for f in monsters["followers"]:
        power[f["type"]] = f["power"]
        if f.get("mergedType"):
            power[f["mergedType"]] = f["mergedPower"]
            merged[f["type"]] = f["mergedPower"]
        if f.get("diamondMergedType"):
            power[f["diamondMergedType"]] = f["diamondMergedPower"]
    return power, merged


def hands(plays_path):
    """Per level position: the median over the smart bot's plays of its strongest, second and
    third card, and of the three together."""
    by_level = collections.defaultdict(list)
    for line in Path(plays_path).read_text().splitlines():
        play = json.loads(line)
        if play["bot"] == "smart" and play.get("hand") is not None:
            by_level[play["played"]].append((play["hand"] + [0, 0, 0])[:3])
    medians = {}
    for number, hs in by_level.items():
        medians[number] = [statistics.median(h[i] for h in hs) for i in range(3)] + [
            statistics.median(sum(h) for h in hs)]
    return medians


def nearest(target, power, salt):
    """The kind whose power is nearest the target; among equals, one picked by the salt."""
    best = min(abs(p - target) for p in power.values())
    kinds = sorted(k for k, p in power.items() if abs(p - target) == best)
    return kinds[salt % len(kinds)]


def main():
    args = [a for a in sys.argv[1:] if a != "--check"]
    check = len(args) != len(sys.argv) - 1
    plays = args[0] if args else ROOT / "build" / "balance" / "plays.jsonl"
    power, _ = catalogue()
    medians = hands(plays)
    difficulty = json.loads((ASSETS / "difficulty.json").read_text())
    bands = difficulty["bands"]
    overrides = {o["level"]: o for o in difficulty.get("levels", [])}
    path = ASSETS / "levels.json"
    text = path.read_text()
    levels = json.loads(text)["levels"]
    blocks = re.split(r'(?=\n    \{\n      "levelID")', text)
    if len(blocks) != len(levels) + 1:
        sys.exit("tune-enemies: cannot find one block per level in levels.json")
    changes = 0
    for number, level in enumerate(levels, start=1):
        band = next((b for b in bands if b["from"] <= number <= b["to"]), None)
        if band is None or level.get("isTutorial") or number not in medians:
            continue
        band = {**band, **overrides.get(number, {})}
        h1, h2, _, h123 = medians[number]
        lanes = level.get("finishLaneCount", 3)
        targets = [band["strongest"] * h1, band["middle"] * h1, band["weakest"] * h2][3 - lanes:]
        if lanes == 1:
            targets = [band["middle"] * h1]
        # The strongest target stands where the level's strongest enemy stood, and so on.
        old = level["enemyMonsters"]
        order = sorted(range(len(old)), key=lambda i: (-power.get(old[i], 0), i))
        enemies = list(old)
        for rank, lane in enumerate(order[: len(targets)]):
            enemies[lane] = nearest(targets[rank], power, level["levelID"] + lane)
        block = blocks[number]
        new = re.sub(r'"enemyMonsters": \[[^\]]*\]',
                     '"enemyMonsters": [' + ", ".join('"%s"' % e for e in enemies) + "]", block, count=1)
        if level.get("isBossLevel"):
            boss = round(band["boss"] * h123)
            new = re.sub(r'"bossPower": -?\d+', '"bossPower": %d' % boss, new, count=1)
        if new != block:
            changes += 1
            print("level %2d (id %d): enemies %s -> %s%s" % (
                number, level["levelID"], [power.get(e) for e in old], [power[e] for e in enemies],
                ", boss %d -> %d" % (level["bossPower"], boss) if level.get("isBossLevel") else ""))
            blocks[number] = new
    if not check:
        path.write_text("".join(blocks))
    print("%d levels %s" % (changes, "would change" if check else "changed"))


if __name__ == "__main__":
    main()
