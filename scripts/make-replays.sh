#!/usr/bin/env bash
# Re-makes the recordings the suite replays (tests/data/replays/*.rec) with the built game: after a
# change to the game's behaviour (the tables, the layout, the update walk) they no longer replay to
# their end and the suite says at which second; when the change is meant, run this and commit them.
# The browser's recording comes from the browser test's taps, so it needs the page built and Chromium
# (scripts/web.sh); without build-web/ it is left as it is, with a word.
#   scripts/make-replays.sh [BUILD_DIR]    (build/ by default)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$here/build}/app/game
out=$here/tests/data/replays
work=$(mktemp -d /tmp/make-replays.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

record() {  # NAME SAVE_FOLDER ARGUMENTS...
  local name=$1 save=$2
  shift 2
  mkdir -p "$work/$save"
  "$game" --headless --autoplay --quiet --save "$work/$save/save.db" --record "$out/$name.rec" "$@" >/dev/null 2>&1
  echo "$out/$name.rec: $(grep -c '' "$out/$name.rec") lines"
}

# The first five minutes of a new game, by the built-in player's taps.
record first-five-minutes first --new-game --seed 3 --seconds 300
# A world bought on the map: twenty minutes of play make the save, the recording starts on it.
mkdir -p "$work/world"
"$game" --headless --autoplay --quiet --new-game --seed 4 --seconds 1200 --save "$work/world/save.db" >/dev/null 2>&1
record world-purchase world --seed 4 --seconds 240
# Ads that last, as in the window: rewarded boosts, free upgrades and interstitials with their cards.
record ad-heavy ads --new-game --seed 5 --seconds 600 --ad-seconds 5
# Half an hour of a new game, which the page replays to its end: the two platforms' maths agree.
record half-hour long --new-game --seed 8 --seconds 1800
# The browser's: the taps of the browser test, recorded by the page, and its five minutes on the page's own clock.
if [[ -f $here/build-web/game.js ]]; then
  mkdir -p "$here/build-web/replays" && cp "$out/half-hour.rec" "$here/build-web/replays/"
  (cd "$here" && node web/test/browser-test.mjs build-web >/dev/null)
  cp "$here/build-web/web-session.rec" "$out/from-browser.rec"
  cp "$here/build-web/web-long-session.rec" "$out/from-browser-long.rec"
  echo "$out/from-browser.rec: $(grep -c '' "$out/from-browser.rec") lines"
  echo "$out/from-browser-long.rec: $(grep -c '' "$out/from-browser-long.rec") lines"
else
  echo "no build-web/: from-browser.rec left as it is (run scripts/web.sh, then this again)"
fi
