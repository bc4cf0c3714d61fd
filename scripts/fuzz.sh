#!/usr/bin/env bash
# Builds the loader fuzzers with clang and runs each for its share of a bounded time.
#   scripts/fuzz.sh [SECONDS]   (default 60, shared among the targets; see fuzz/README.md)
# Each target's corpus grows in build-fuzz/corpus/<target>, seeded from data/ and fuzz/seeds/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
seconds=${1:-60}
tables=(world floor level upgrade units)
targets=()
for table in "${tables[@]}"; do targets+=("table_${table}_fuzz"); done
targets+=(language_fuzz template_fuzz journal_fuzz)
share=$((seconds / ${#targets[@]}))
((share >= 1)) || share=1

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DGAME_FUZZ=ON -DGAME_BENCH=OFF
cmake --build build-fuzz --target "${targets[@]}"

seeds_of() {
  case $1 in
    table_*_fuzz) local table=${1#table_}; echo "data/refdata/${table%_fuzz}.txt" ;;
    *) echo "fuzz/seeds/${1%_fuzz}"/* ;;
  esac
}

# Inputs up to 8 KB, but templates up to 64 KB: room for files nested far past the loader's depth
# limit (Templates::kMaxDepth, 64 levels; fuzz/seeds/template/deep.json sits at it).
max_len_of() {
  case $1 in
    template_fuzz) echo 65536 ;;
    *) echo 8192 ;;
  esac
}

for target in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$target
  mkdir -p "$corpus"
  # shellcheck disable=SC2046
  cp $(seeds_of "$target") "$corpus"/
  echo "== $target: ${share} s"
  mkdir -p build-fuzz/crashes
  "build-fuzz/fuzz/$target" -max_total_time="$share" -timeout=10 -max_len="$(max_len_of "$target")" -print_final_stats=1 \
    -artifact_prefix="build-fuzz/crashes/$target-" "$corpus"
done
