#!/usr/bin/env bash
# Builds the optimised preset and runs every benchmark program; each prints
# its ratio lines ("ratio NAME VALUE (target <= T)") and note lines. Fails
# when a program fails, prints no ratio line or cannot compute a ratio
# ("ratio NAME missing ..."); a missed target is only reported, since shared
# machines are noisy. Arguments go to every program; each program's full
# output goes to build/release/bench/NAME.log.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"
status=0
for bench in build/release/bench/*_bench; do
  [ -x "$bench" ] || continue
  name="$(basename "$bench")"
  log="$bench.log"
  echo "== $name"
  if ! "$bench" --benchmark_min_time=0.2 --benchmark_color=false "$@" >"$log" 2>&1; then
    echo "$name: failed (see $log)"
    status=1
  fi
  grep -E '^(ratio|note) ' "$log" || true
  if ! grep -q '^ratio ' "$log"; then
    echo "$name: no ratio line"
    status=1
  fi
  if grep -qE '^ratio [^ ]+ missing' "$log"; then
    echo "$name: a ratio is missing"
    status=1
  fi
done
exit $status
