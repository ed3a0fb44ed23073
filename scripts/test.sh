#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the optimised build
# and the address/undefined-behaviour sanitizer build (or only the presets
# named as arguments), then the short reliability runs.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
presets=("$@")
[ ${#presets[@]} -eq 0 ] && presets=(release asan)
jobs=$(nproc)
for preset in "${presets[@]}"; do
  echo "== $preset: build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs"
  echo "== $preset: test"
  ctest --preset "$preset" -j"$jobs"
done
if [ -x scripts/reliability.sh ]; then
  echo "== reliability (short)"
  ./scripts/reliability.sh short
fi
