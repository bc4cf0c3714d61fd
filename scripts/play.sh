#!/usr/bin/env bash
# Installs the packages, builds and plays: in a window when there is a display; else the built-in
# player plays half an hour headless (a few seconds), with its progress, a summary and pictures of the
# play in build/first-look/ (--report adds the game's JSON report). Other arguments go to the game
# (see `build/app/game --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh >&2
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >&2  # stdout is the game's (its report)
cmake --build build --target game >&2
if (($#)) && [[ $* != --report ]]; then
  exec build/app/game "$@"
fi
if ((!$#)) && [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec build/app/game
fi

# A first look without a display. Seed 6 is the README's: its pictures show play, not an ad card.
minutes=30 every=5 look=build/first-look
rm -rf "$look"
mkdir -p "$look"
echo "The built-in player plays $minutes minutes of game time headless, at full speed:" >&2
status=0
build/app/game --headless --autoplay --seed 6 --seconds $((minutes * 60)) --save "$look/save.db" \
  --shots "$look" --every $((every * 60)) --report > "$look/report.json" 2> "$look/console.txt" || status=$?
grep -E '^\[[0-9]+:[0-9]{2}:[0-9]{2}\] ' "$look/console.txt" >&2 || true  # the progress lines, not the log's
if ((status)); then
  echo "The game stopped with status $status; its log: $look/game.log" >&2
  tail -n 5 "$look/console.txt" >&2
  exit "$status"
fi
python3 - "$look/report.json" "$minutes" >&2 <<'EOF'
import json, sys
stats = json.load(open(sys.argv[1]))["stats"]
def count(n, one, many):
    return f"{n:,} {one if n == 1 else many}"
print(f"In {sys.argv[2]} minutes the built-in player caught {count(stats['catches'], 'thing', 'things')}, made "
      f"{count(stats['purchases'], 'purchase', 'purchases')} and {count(stats['merges'], 'merge', 'merges')}, "
      f"bought {count(stats['worldsUnlocked'], 'new world', 'new worlds')} and watched "
      f"{count(stats['adsWatched'], 'ad', 'ads')}.")
EOF
shots=("$look"/shot_*.png)
cat >&2 <<EOF
Pictures of the play, one every $every minutes: ${shots[0]} to ${shots[-1]}
The game's log: $look/game.log; the full JSON report: bash scripts/play.sh --report
To play it yourself:
  in a window, on a machine with a display:  bash scripts/play.sh
  in a browser:  bash scripts/web.sh && node web/test/serve.mjs build-web 8080  (then open http://127.0.0.1:8080/)
EOF
if [[ ${1:-} == --report ]]; then
  cat "$look/report.json"
fi
