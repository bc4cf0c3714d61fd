#!/usr/bin/env bash
# The browser test: builds the page (scripts/web.sh), then loads it in Debian's Chromium as a phone
# (390x844 at 2x, touch), taps Add through the canvas, reloads and checks the progress and the sessions
# kept, replays a native half hour in the page to its end, compares the page's maths with the desktop's,
# plays five minutes on the page's own clock and looks for console errors; then installs it and plays offline,
# loses and restores the WebGL context, tries four phone shapes and sideways, and checks the binary (no
# tail calls) and the download. The screenshots
# land in build-web/web-*.png. --measure prints the figures instead (first frame, first tap that can
# buy, late-game frame); pin it with taskset -c 0,1 for the two-core figures.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web.sh --publisher-test
mkdir -p build-web/replays && cp tests/data/replays/half-hour.rec build-web/replays/  # replayed in the page
node web/test/browser-test.mjs build-web "$@"
