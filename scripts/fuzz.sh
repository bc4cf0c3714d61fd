#!/usr/bin/env bash
# Builds the table-loader fuzzer with clang and runs it for a bounded time.
#   scripts/fuzz.sh [SECONDS]   (default 60); the shipped tables are the seed corpus
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
seconds=${1:-60}
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DGAME_FUZZ=ON -DGAME_BENCH=OFF
cmake --build build-fuzz --target table_fuzz
mkdir -p build-fuzz/corpus
build-fuzz/fuzz/table_fuzz -max_total_time="$seconds" -timeout=10 -max_len=4096 build-fuzz/corpus data/refdata
