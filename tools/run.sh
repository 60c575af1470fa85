#!/usr/bin/env bash
# Installs what is missing, builds Cantaluz and runs it in a window, with the local content
# server (tools/content-server.sh) serving the videos over HTTPS so that every video can be
# downloaded and played with no internet; the server stops when the app ends. Without a display
# it runs the guided tour headless instead and leaves its screenshots in build/default/tour/.
# Extra arguments go to the app (see `cantaluz --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
cd build/default
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  source ../../tools/helpers.sh
  SERVER_OUT="$(mktemp)"
  trap 'stop_process "${SERVER:-}"; rm -f "$SERVER_OUT"' EXIT
  start_content_server "$SERVER_OUT" || exit 1
  echo "Videos served at $BASE"
  ./cantaluz --content-server "$BASE" --ca-file "$CA" --connectivity-url "$BASE/" "$@"
  exit
fi
echo "No display: running the guided tour headless."
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  bash ../../tests/e2e/with_content_server.sh ./cantaluz ../../tests/e2e/tour.txt e2e-data/tour 2048 "$@"
echo "Screenshots of every screen: $(pwd)/tour/"
