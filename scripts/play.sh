#!/usr/bin/env bash
# Installs the packages, builds and plays: in a window when there is a display, else a headless minute
# with the report. Extra arguments go to the game (see `build/app/game --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh >&2
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >&2  # stdout is the game's (its report)
cmake --build build --target game >&2
if (($#)); then
  exec build/app/game "$@"
fi
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec build/app/game
fi
exec build/app/game --headless --seconds 60 --report
