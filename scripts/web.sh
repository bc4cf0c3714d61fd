#!/usr/bin/env bash
# Builds the game for the browser into build-web/ (index.html, game.js, game.wasm, game.data, the
# offline worker and the phone pieces, each with its .gz and .br copy) with Debian's emscripten;
# installs the packages and the npm tools it needs first. The desktop build in build/ is not touched.
# Serve the folder and open it: node web/test/serve.mjs build-web 8080
#   scripts/web.sh           optimised for size (with LTO), JavaScript through closure
#   scripts/web.sh --debug   quicker to build, readable JavaScript
#   scripts/web.sh --publisher-test   also the game on the test publisher (build-web/publisher-test/)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --web
# Node.js comes with emscripten; npm only when the machine's Node.js brought none.
command -v npm > /dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends npm
# Only what package-lock.json names; npm ci keeps a hand-made change out.
[[ -x web/node_modules/.bin/google-closure-compiler && -d web/node_modules/playwright-core ]] ||
  (cd web && npm ci --no-audit --no-fund --loglevel=error)

export NODE_PATH=/usr/share/nodejs           # em++ needs Debian's acorn
export EMSDK_PYTHON=/usr/bin/python3
export EM_CLOSURE_COMPILER="$PWD/web/node_modules/.bin/google-closure-compiler"  # Debian's is too old

options=("-DGAME_WEB_OPT=-Oz -flto" -DGAME_WEB_CLOSURE=ON)
targets=(all)
for arg in "$@"; do
  [[ $arg == --debug ]] && options=(-DGAME_WEB_OPT=-O1 -DGAME_WEB_CLOSURE=OFF)
  [[ $arg == --publisher-test ]] && targets+=(game-publisher-test)
done
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release "${options[@]}" > /dev/null
cmake --build build-web -j4 --target "${targets[@]}"

gz=0 br=0
for file in game.js game.wasm game.data; do
  gz=$((gz + $(stat -c %s "build-web/$file.gz"))) br=$((br + $(stat -c %s "build-web/$file.br")))
  printf '%-10s %8d bytes, %8d gzip, %8d brotli\n' "$file" "$(stat -c %s "build-web/$file")" \
    "$(stat -c %s "build-web/$file.gz")" "$(stat -c %s "build-web/$file.br")"
done
printf 'download   %8d bytes gzip, %d brotli (js + wasm + data)\n' "$gz" "$br"
