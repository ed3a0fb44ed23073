#!/usr/bin/env bash
# Builds the optimised preset and runs every benchmark program; each prints
# its ratio lines ("ratio NAME VALUE (target <= T)") and note lines. Fails
# when a program fails, prints neither a ratio nor a note line (a program
# that only reports, such as the lens blur's, prints notes) or cannot compute a ratio
# ("ratio NAME missing ..."); a missed target is only reported, since shared
# machines are noisy. Arguments go to every program; each program's full
# output goes to build/release/bench/NAME.log. Then the instruction count of
# 600 frames of the first level (callgrind) and each scene's peak resident
# memory headless, as note lines.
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
  if ! grep -qE '^(ratio|note) ' "$log"; then
    echo "$name: no ratio or note line"
    status=1
  fi
  if grep -qE '^ratio [^ ]+ missing' "$log"; then
    echo "$name: a ratio is missing"
    status=1
  fi
done

# A frame's cost in instructions, which noise does not move: 600 frames of the
# first level headless without pictures, replaying its recording
# (content/recordings/level1_end.json for Level1) when there is one, counted by
# callgrind inside the frame only (loading excluded), per frame and by source
# folder (scripts/frame_cost.py says how).
echo "== frame cost (callgrind)"
first=$(python3 -c 'import json; import re; print(next((s for s in json.load(open("content/build.json"))["scenes"] if re.fullmatch(r"Level\d+", s)), "Level1"))')
recording=content/recordings/$(tr '[:upper:]' '[:lower:]' <<<"$first")_end.json
replay=()
[ -f "$recording" ] && replay=(--record "$recording")
profile=build/release/bench/frame_cost.callgrind
if command -v valgrind >/dev/null; then
  rm -rf build/release/bench/frame_cost_data
  if valgrind --tool=callgrind --toggle-collect='engine::World::Frame(float)' --callgrind-out-file="$profile" \
    build/release/app/tumbo --no-pictures --scene "$first" --frames 600 "${replay[@]}" \
    --data build/release/bench/frame_cost_data >build/release/bench/frame_cost.log 2>&1; then
    python3 scripts/frame_cost.py "$profile" 600 "frame_cost_${first}"
  else
    echo "note frame_cost_${first}_instructions missing (callgrind failed, see build/release/bench/frame_cost.log)"
  fi
else
  echo "note frame_cost_${first}_instructions missing (no valgrind)"
fi

# Each scene's peak resident memory headless without pictures, from the
# random-touch run's memory line (600 frames; scripts/random_touch.sh runs it
# long under the sanitizer build and checks the growth).
echo "== peak resident memory"
for scene in $(python3 -c 'import json; print(" ".join(json.load(open("content/build.json"))["scenes"]))'); do
  rm -rf "build/release/bench/memory_data_$scene"
  line=$(build/release/app/tumbo --scene "$scene" --frames 600 --random-touch 1 \
    --data "build/release/bench/memory_data_$scene" 2>&1 | grep -m1 'tumbo: memory peak' || true)
  peak=$(sed -n 's/.*memory peak \([0-9]*\) kB.*/\1/p' <<<"$line")
  echo "note peak_resident_kb_$scene ${peak:-missing}"
done
exit $status
