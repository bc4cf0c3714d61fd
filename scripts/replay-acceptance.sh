#!/usr/bin/env bash
# The recording's acceptance run: a real window session under xvfb-run driven by clicks (xdotool) is
# recorded, then replayed headless; the two reports must agree key by key and the window's picture
# at the end must equal the replay's offscreen one pixel for pixel. Then a recording cut by kill -9
# must replay to its last whole frame.
#   scripts/replay-acceptance.sh [BUILD_DIR] [SECONDS]    (build/ and 300 s by default)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
if [[ ${1:-} == --in-display ]]; then  # the window session, inside xvfb-run
  shift
  in_display=1
fi
build=${1:-$here/build}
seconds=${2:-300}
game=$build/app/game

# One session in a 375 x 667 window: clicks on the four upgrade buttons, the button of the window a new
# tentacle opens, the map and its close button, one every 0.7 s, until the game ends itself at $seconds.
play_window() {
  mkdir -p "$out/window"
  "$game" --new-game --save "$out/window/save.db" --seed 11 --seconds "$seconds" --record "$out/window.rec" \
    --window --screenshot "$out/window.png" --at "$seconds" --report >"$out/window.json" 2>"$out/window.err" &
  local pid=$!
  local win
  win=$(xdotool search --sync --onlyvisible --name "Tentacle Hole" | head -1)
  local points=("48 619" "187 495" "141 619" "234 619" "327 619" "187 495" "48 105" "347 68")
  local i=0
  while kill -0 "$pid" 2>/dev/null; do
    read -r x y <<<"${points[$((i % ${#points[@]}))]}"
    xdotool mousemove --window "$win" "$x" "$y" click 1 2>/dev/null || true
    i=$((i + 1))
    sleep 0.7
  done
  wait "$pid"
}
if [[ -n ${in_display:-} ]]; then
  out=$3
  play_window
  exit
fi
out=$(mktemp -d /tmp/replay-acceptance.XXXXXX)
echo "work folder: $out"
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --in-display "$build" "$seconds" "$out"

"$game" --replay "$out/window.rec" --screenshot "$out/replay.png" --at "$seconds" >"$out/replay.json" 2>"$out/replay.err"
python3 "$here/scripts/compare-replay.py" "$out/window.json" "$out/replay.json" "$out/window.png" "$out/replay.png"

# A recording cut by kill -9 replays to its last whole frame.
mkdir -p "$out/killed"
"$game" --headless --autoplay --quiet --new-game --save "$out/killed/save.db" --seed 12 --seconds 3600 \
  --record "$out/killed.rec" >/dev/null 2>&1 &
killed=$!
sleep 2
kill -9 "$killed"
wait "$killed" 2>/dev/null || true
"$game" --replay "$out/killed.rec" >"$out/killed.json" 2>"$out/killed.err"
python3 - "$out/killed.json" "$out/killed.rec" <<'PY'
import json, sys
replay = json.load(open(sys.argv[1]))["replay"]
text = open(sys.argv[2]).read()
whole = text[:text.rfind("\n") + 1].splitlines()
frames = sum(int(line.split()[2][1:]) if len(line.split()) == 3 else 1 for line in whole if line.startswith("f "))
assert replay["drift"] is None, replay
assert not replay["ended"], "the cut recording claims an end"
assert frames - 1 <= replay["framesPlayed"] <= frames, (replay, frames)
print(f"kill -9: {replay['framesPlayed']} of the {frames} frames written replayed, {replay['secondsChecked']} seconds matched")
PY
echo "replay acceptance passed"
