#!/usr/bin/env bash
# Installs what is missing, builds the optimised preset and plays the demo:
# in a window when there is a display, else headless.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target tumbo -j"$(nproc)"
exec ./build/release/app/tumbo "$@"
