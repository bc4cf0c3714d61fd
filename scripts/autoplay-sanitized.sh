#!/usr/bin/env bash
# An autoplayed headless game under AddressSanitizer and UndefinedBehaviorSanitizer (the build of
# `scripts/test.sh --sanitize`): any sanitizer report fails it, and LeakSanitizer checks the exit.
#   scripts/autoplay-sanitized.sh [SECONDS]   simulated seconds, 1200 by default
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-1200}
game=build-asan/app/game
[[ -x $game ]] || { echo "build $game first: bash scripts/test.sh --sanitize" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:exitcode=66${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

status=0
"$game" --headless --autoplay --quiet --seconds "$seconds" --seed 7 --new-game --save "$work/save.db" --report \
  >"$work/report.json" 2>"$work/stderr.txt" || status=$?
if [[ $status -ne 0 ]] || grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error:" "$work/stderr.txt"; then
  grep -vE "^\[[0-9:.]+\] \[info\]" "$work/stderr.txt" | tail -n 60 >&2
  echo "autoplayed run under the sanitizers failed (exit $status)" >&2
  exit 1
fi
grep -o '"catches": [0-9]*' "$work/report.json" | head -n 1
echo "autoplayed $seconds s under the sanitizers: clean"
