#!/usr/bin/env bash
# Installs the packages, builds and runs every test.
#   scripts/test.sh              release build in build/
#   scripts/test.sh --sanitize   debug build with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

build=build
config=(-DCMAKE_BUILD_TYPE=Release)
if [[ ${1:-} == --sanitize ]]; then
  build=build-asan
  config=(-DCMAKE_BUILD_TYPE=Debug -DGAME_SANITIZE=ON -DGAME_BENCH=OFF)
fi

cmake -S . -B "$build" -G Ninja "${config[@]}"
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
