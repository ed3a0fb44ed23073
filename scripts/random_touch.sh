#!/usr/bin/env bash
# Random-touch runs of the sanitizer build's tumbo on every scene of
# content/build.json, with ASan's leak checker on.
#   scripts/random_touch.sh short   CI: 20,000 frames per scene
#   scripts/random_touch.sh long    200,000 frames per scene
# A run fails on an error line in its log, a sanitizer report, a leak, a
# non-zero exit, or resident memory growing by 5% or more from frame 600 to
# the end. SEED (default 1) seeds the touches; a failed run's log stays in
# build/asan/random_touch/.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-short}
case "$mode" in
  short) frames=20000 ;;
  long) frames=200000 ;;
  *) echo "usage: $0 short|long" >&2; exit 2 ;;
esac
seed=${SEED:-1}
tumbo=build/asan/app/tumbo
if [ ! -x "$tumbo" ]; then
  cmake --preset asan >/dev/null
  cmake --build --preset asan --target tumbo -j"${JOBS:-$(nproc)}"
fi
scenes=$(python3 -c 'import json; print(" ".join(json.load(open("content/build.json"))["scenes"]))')
logs=build/asan/random_touch
mkdir -p "$logs"
# A 1 MB quarantine (freed memory kept poisoned to catch late uses) keeps
# the filling quarantine from reading as growth (16 MB reads as 10-13%).
export ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=1:abort_on_error=0:${ASAN_OPTIONS:-}
export UBSAN_OPTIONS=print_stacktrace=1:${UBSAN_OPTIONS:-}
failed=0
for scene in $scenes; do
  log="$logs/$scene.log"
  start=$(date +%s)
  status=0
  "$tumbo" --scene "$scene" --frames "$frames" --random-touch "$seed" --data "$logs/data-$scene" >"$log" 2>&1 || status=$?
  memory=$(grep -m1 '^\[info\]  tumbo: memory' "$log" || true)
  echo "== $scene: $frames frames in $(( $(date +%s) - start )) s, exit $status; ${memory#*tumbo: }"
  problem=""
  [ "$status" -ne 0 ] && problem="exit status $status"
  grep -q '^\[error\]' "$log" && problem="error lines"
  grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: (Address|Leak|UndefinedBehavior)Sanitizer' "$log" &&
    problem="sanitizer report"
  growth=$(sed -n 's/.*(growth \(-\{0,1\}[0-9.]*\)%).*/\1/p' "$log")
  if [ -z "$growth" ]; then
    problem=${problem:-"no memory line"}
  elif awk -v g="$growth" 'BEGIN { exit !(g >= 5) }'; then
    problem=${problem:-"memory grew by $growth%"}
  fi
  if [ -n "$problem" ]; then
    echo "$scene failed: $problem (log: $log)"
    grep -E '^\[error\]|ERROR:|runtime error:|SUMMARY:' "$log" | head -20 || true
    failed=1
  fi
done
exit "$failed"
