#!/usr/bin/env bash
# Installs what is missing, builds Cantaluz and runs it in a window. Without a display it runs
# the guided tour headless instead and leaves its screenshots in build/default/tour/.
# Extra arguments go to the app (see `cantaluz --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
cd build/default
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec ./cantaluz "$@"
fi
echo "No display: running the guided tour headless."
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  ./cantaluz --headless --fixed-dt 0.016666 --script ../../tests/e2e/tour.txt "$@"
echo "Screenshots of every screen: $(pwd)/tour/"
