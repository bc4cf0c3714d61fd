#!/usr/bin/env bash
# The browser test: builds the page (scripts/web.sh), then loads it in Debian's Chromium, taps Add
# through the canvas, reloads and checks the progress, replays a native recording in the page to its
# end, and looks for console errors. The screenshot
# lands in build-web/web-test.png. --measure prints the figures instead (first frame, late-game frame).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web.sh
mkdir -p build-web/replays && cp tests/data/replays/first-five-minutes.rec build-web/replays/  # replayed in the page
node web/test/browser-test.mjs build-web "$@"
