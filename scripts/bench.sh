#!/usr/bin/env bash
# Builds the optimised preset and runs every benchmark program; each prints
# its ratio lines ("ratio NAME VALUE (target <= T)").
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"
status=0
for bench in build/release/bench/*_bench; do
  [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  "$bench" --benchmark_min_time=0.2 --benchmark_color=false "$@" 2>&1 | tee "/tmp/$(basename "$bench").log" | grep -E '^ratio|^note' || status=1
done
exit $status
