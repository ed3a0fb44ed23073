#!/usr/bin/env bash
# Makes the test video with the ffmpeg command: 640x360 at 30 frames per
# second, H.264 with a 440 Hz AAC tone, SECONDS long (2 by default). The
# picture is ffmpeg's colour-bar pattern with a frame counter, and a band
# across rows 300 to 359 (from the top) that is pure red during the first
# second and pure blue afterwards, so tests know the colour of a frame.
#   scripts/make_test_video.sh OUT.mp4 [SECONDS]
set -euo pipefail
out=${1:?usage: $0 OUT.mp4 [SECONDS]}
seconds=${2:-2}
mkdir -p "$(dirname "$out")"
tmp="$out.part.$$.mp4"
trap 'rm -f "$tmp"' EXIT
ffmpeg -nostdin -loglevel error -y \
  -f lavfi -i "testsrc2=size=640x360:rate=30:duration=$seconds" \
  -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=$seconds" \
  -vf "drawbox=x=0:y=300:w=640:h=60:color=0xFF0000@1:t=fill:enable='lt(t,1)',drawbox=x=0:y=300:w=640:h=60:color=0x0000FF@1:t=fill:enable='gte(t,1)'" \
  -c:v libx264 -preset veryfast -pix_fmt yuv420p -g 30 -c:a aac -b:a 96k -shortest "$tmp"
mv "$tmp" "$out"
