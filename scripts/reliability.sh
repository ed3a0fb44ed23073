#!/usr/bin/env bash
# Reliability programs of the save store, the asset-bundle reader and the
# promotion manifest reader.
#   scripts/reliability.sh short   CI: 200 crash-safety kills, 20 s per fuzz target
#   scripts/reliability.sh long    1,000 kills, 10 minutes per fuzz target
# Crash safety: build/release/tests/save_crash kills a writing process with
# SIGKILL at random moments and checks that a fresh process always loads the
# last completed write. Fuzzing: libFuzzer targets of the `fuzz` preset
# (clang, address and undefined-behaviour sanitizers, leak checks), started
# from the seeds in fuzz/corpus/<target>/. Any failure stops with a non-zero
# status; a fuzzer's crash input is left in build/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-short}
case "$mode" in
  short) kills=200 fuzz_seconds=20 ;;
  long) kills=1000 fuzz_seconds=600 ;;
  *) echo "usage: $0 short|long" >&2; exit 2 ;;
esac
jobs=${JOBS:-$(nproc)}

./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target save_crash -j"$jobs"
echo "== crash safety: $kills kills"
./build/release/tests/save_crash --kills "$kills"

cmake --preset fuzz >/dev/null
targets=(save_file_fuzz xml_value_fuzz bundle_reader_fuzz manifest_parser_fuzz)
cmake --build --preset fuzz --target "${targets[@]}" -j"$jobs"
mkdir -p build/fuzz/findings
for target in "${targets[@]}"; do
  echo "== fuzz: $target for $fuzz_seconds s"
  corpus=$(mktemp -d)
  cp fuzz/corpus/"$target"/* "$corpus"/
  status=0
  ./build/fuzz/fuzz/"$target" -max_total_time="$fuzz_seconds" -print_final_stats=1 \
    -artifact_prefix=build/fuzz/findings/"$target"- "$corpus" >"$corpus.log" 2>&1 || status=$?
  grep -E '^stat::number_of_executed_units|^Done' "$corpus.log" || true
  if [ "$status" -ne 0 ]; then
    tail -40 "$corpus.log"
    rm -rf "$corpus" "$corpus.log"
    exit "$status"
  fi
  rm -rf "$corpus" "$corpus.log"
done
