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

# Leaks inside the GL driver are suppressed, never our own (see the file).
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

cmake -S . -B "$build" -G Ninja "${config[@]}"
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
