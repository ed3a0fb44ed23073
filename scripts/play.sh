#!/usr/bin/env bash
# Installs what is missing, builds the optimised preset and plays the demo:
# in a window when there is a display, else headless.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target tumbo -j"$(nproc)"
# Headless and without options: replay the first scene's recorded tap, so the
# pictures show something happen.
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  set -- --scene Road --record content/recordings/road_tap.json --frames 180
fi
exec ./build/release/app/tumbo "$@"
