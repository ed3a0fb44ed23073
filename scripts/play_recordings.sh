#!/usr/bin/env bash
# Plays every input recording content/recordings/X.json headless and checks it
# against its expectation file X.expect.json (format: docs/input_recording.md):
# the end scene, log lines, the pastry in its end zone, no error line, the
# world hash and the hashes every N frames. Prints one line per recording,
# PASS or FAIL with the reason, and fails when one fails.
#   scripts/play_recordings.sh [release|asan] [--update]
# release (the default) also writes a picture every 60 frames and the log of
# each recording to out/strip/X/, listed by out/strip/index.html; asan plays
# without pictures. --update rewrites every expectation file's end scene and
# hashes from this run (after a level changed on purpose); its other checks
# still hold. Logs stay in build/PRESET/recordings/.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=release
update=()
for arg in "$@"; do
  case "$arg" in
    release | asan) preset=$arg ;;
    --update) update=(--update-expect) ;;
    *) echo "usage: $0 [release|asan] [--update]" >&2; exit 2 ;;
  esac
done
tumbo=build/$preset/app/tumbo
if [ ! -x "$tumbo" ]; then
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --target tumbo -j"${JOBS:-$(nproc)}"
fi
logs=build/$preset/recordings
rm -rf "$logs"
mkdir -p "$logs"
strip=out/strip
[ "$preset" = release ] && rm -rf "$strip" && mkdir -p "$strip"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:${ASAN_OPTIONS:-}
export UBSAN_OPTIONS=print_stacktrace=1:${UBSAN_OPTIONS:-}

# One recording: its log in $logs/X.log, its result line in $logs/X.result.
play() {
  local recording=$1 name expect log status=0
  name=$(basename "$recording" .json)
  expect=content/recordings/$name.expect.json
  log=$logs/$name.log
  if [ ! -f "$expect" ]; then
    echo "FAIL $name: no $expect (write its scene and frames, then run --update)" >"$logs/$name.result"
    return
  fi
  local pictures=(--no-pictures)
  [ "$preset" = release ] && pictures=(--headless --png-every 60 --out "$strip/$name")
  "$tumbo" --record "$recording" --expect "$expect" "${update[@]}" "${pictures[@]}" \
    --data "$logs/data-$name" >"$log" 2>&1 || status=$?
  local reasons
  reasons=$(sed -n 's/^\[info\]  tumbo: expect FAIL [^:]*: //p' "$log" | paste -sd '\t' | sed 's/\t/; /g')
  if grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: (Address|Leak|UndefinedBehavior)Sanitizer' "$log"; then
    reasons=${reasons:+$reasons; }"sanitizer report"
  fi
  if [ "$status" -ne 0 ] && [ -z "$reasons" ]; then
    reasons="exit status $status: $(grep -m1 '^\[error\]' "$log" || tail -n 1 "$log")"
  fi
  if [ -n "$reasons" ]; then
    echo "FAIL $name: $reasons (log: $log)" >"$logs/$name.result"
  elif grep -q '^\[info\]  tumbo: expect wrote' "$log"; then
    echo "PASS $name: wrote $expect" >"$logs/$name.result"
  else
    echo "PASS $name: $(sed -n 's/^\[info\]  tumbo: world hash //p' "$log")" >"$logs/$name.result"
  fi
  if [ "$preset" = release ]; then mkdir -p "$strip/$name" && cp "$log" "$strip/$name/log.txt"; fi
  return 0
}

recordings=()
for recording in content/recordings/*.json; do
  case "$recording" in *.expect.json) continue ;; esac
  recordings+=("$recording")
done
jobs=${JOBS:-$(nproc)}
running=0
for recording in "${recordings[@]}"; do
  play "$recording" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

failed=0
for recording in "${recordings[@]}"; do
  result=$logs/$(basename "$recording" .json).result
  cat "$result"
  grep -q '^FAIL' "$result" && failed=1
done

if [ "$preset" = release ]; then
  python3 - "$strip" "$logs" "${recordings[@]}" <<'EOF'
import html, os, sys
strip, logs, recordings = sys.argv[1], sys.argv[2], sys.argv[3:]
names = [os.path.basename(r)[:-len(".json")] for r in recordings]
out = ["<!DOCTYPE html>", "<html><head><meta charset=\"utf-8\"><title>Recordings</title>",
       "<style>body{font-family:sans-serif} img{width:320px;margin:2px} pre{background:#eee;"
       "max-height:20em;overflow:auto}</style></head><body>", "<h1>Recordings</h1><ul>"]
for n in names:
    out.append(f'<li><a href="#{html.escape(n)}">{html.escape(n)}</a></li>')
out.append("</ul>")
for n in names:
    result = open(os.path.join(logs, n + ".result")).read().strip()
    out.append(f'<h2 id="{html.escape(n)}">{html.escape(n)}</h2><p>{html.escape(result)}</p>')
    folder = os.path.join(strip, n)
    pictures = sorted(p for p in os.listdir(folder) if p.endswith(".png")) if os.path.isdir(folder) else []
    for p in pictures:
        src = html.escape(f"{n}/{p}")
        out.append(f'<a href="{src}"><img src="{src}" alt="{html.escape(p)}" title="{html.escape(p)}"></a>')
    log = os.path.join(folder, "log.txt")
    if os.path.exists(log):
        out.append(f'<p><a href="{html.escape(n)}/log.txt">log</a></p><pre>{html.escape(open(log).read())}</pre>')
out.append("</body></html>")
open(os.path.join(strip, "index.html"), "w").write("\n".join(out) + "\n")
EOF
  echo "strip: $(realpath "$strip/index.html")"
fi
exit "$failed"
