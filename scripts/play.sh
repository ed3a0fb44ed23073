#!/usr/bin/env bash
# Installs what is missing, builds the optimised preset and plays the demo:
# in a window when there is a display, else headless.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target tumbo -j"$(nproc)"
# Headless and without options: replay the game played through from its menu
# (a picture every 60 frames), with fresh preferences so that the rating
# prompt of a later start does not stand in the way.
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  data="$(mktemp -d)"
  trap 'rm -rf "$data"' EXIT
  set -- --record content/recordings/game_playthrough.json --frames 2950 --png-every 60 --data "$data"
  ./build/release/app/tumbo "$@"
  exit
fi
exec ./build/release/app/tumbo "$@"
