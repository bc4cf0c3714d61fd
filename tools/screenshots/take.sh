#!/usr/bin/env bash
# Writes the pictures of docs/screenshots: the game offscreen at a few moments of a run, each from a
# save made for it (a new game, a first tentacle, a big hole with fourteen tentacles, world 2, the night
# city and the prairie late in play), and five minutes of the built-in player from a new game as in the
# README; halved by shrink.py. Needs a built game (build/app/game).
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$work" <<'PY'
import sqlite3, sys
def save(name, world, expand, levels, gold):
    db = sqlite3.connect(f"{sys.argv[1]}/{name}.db")
    db.execute("CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID")
    kv = {"Gold": gold, "CurrentWorldID": world, "CurLevel": max(levels, default=0), "AD_IS_FIRST_OPEN": 0,
          "VEXA_AD_CONSENT": 1, f"World_{world}_Expand_Level": expand, f"World_{world}_Add_Level": len(levels)}
    for w in range(1, world + 1):
        kv[f"World_{w}_Unlock"] = 1
    for floor, level in enumerate(levels, 1):
        kv[f"World_{world}_Floor{floor}_Level"] = level
        kv[f"World_{world}_Floor{floor}_Unlock"] = 1
    db.executemany("INSERT INTO kv VALUES (?, ?)", kv.items())
    db.commit()
save("first-catches", 1, 1, [1], "500")
save("bigger-hole", 1, 7, [5, 4, 4, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1], "250000")
save("world-2", 2, 2, [2, 1, 1], "500")
late = [5, 4, 4, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1]
save("metropolis", 5, 6, late, "2.5E+20")
save("prairie", 6, 6, late, "2.5E+20")
PY
shot() {  # name, seconds, save options...
  local name=$1 at=$2
  shift 2
  build/app/game --screenshot "$work/$name.png" --at "$at" --seed "${SEED:-5}" "$@" >/dev/null 2>&1
  python3 tools/screenshots/shrink.py "$work/$name.png" "docs/screenshots/$name.png"
}
mkdir -p docs/screenshots
shot start 3 --save "$work/start.db"
shot first-catches 15 --save "$work/first-catches.db"
shot bigger-hole 13 --save "$work/bigger-hole.db"
shot world-2 10 --save "$work/world-2.db"
shot metropolis 40 --save "$work/metropolis.db"
shot prairie 40 --save "$work/prairie.db"
SEED=6 shot autoplay-5min 300 --autoplay --new-game --save "$work/autoplay.db"
ls -l docs/screenshots
