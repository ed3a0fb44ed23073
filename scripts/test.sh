#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the optimised build
# and the address/undefined-behaviour sanitizer build (or only the presets
# named as arguments), each test program once more shuffled and repeated in
# one process, every input recording played and checked (scripts/
# play_recordings.sh; the optimised build also writes out/strip/), after the
# sanitizer build's tests its short random-touch runs, then the short
# reliability runs.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
presets=("$@")
[ ${#presets[@]} -eq 0 ] && presets=(release asan)
jobs=$(nproc)
# The leak checker ignores what the system GL driver keeps (scripts/lsan.supp).
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:${LSAN_OPTIONS:-}"
for preset in "${presets[@]}"; do
  echo "== $preset: build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs"
  echo "== $preset: test"
  ctest --preset "$preset" -j"$jobs"
  echo "== $preset: every test program once more, shuffled, twice over, in one process"
  for program in build/"$preset"/tests/*_tests; do
    TUMBO_SOURCE_DIR="$PWD" "$program" --gtest_shuffle --gtest_repeat=2 --gtest_brief=1 >"/tmp/tumbo-$preset-$(basename "$program").log" 2>&1 ||
      { cat "/tmp/tumbo-$preset-$(basename "$program").log"; echo "$program failed shuffled"; exit 1; }
    grep -E '^\[  PASSED' "/tmp/tumbo-$preset-$(basename "$program").log" | tail -n 1
  done
  echo "== $preset: every recording played and checked against its expectation file"
  ./scripts/play_recordings.sh "$preset"
  if [ "$preset" = asan ]; then
    echo "== asan: random touches on every scene (short)"
    ./scripts/random_touch.sh short
  fi
done
if [ -x scripts/reliability.sh ]; then
  echo "== reliability (short)"
  ./scripts/reliability.sh short
fi
