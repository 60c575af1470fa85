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
  SERVER_OUT="$(mktemp)"
  CANTALUZ_NO_BUILD=1 bash ../../tools/content-server.sh 0 >"$SERVER_OUT" &
  SERVER=$!
  trap 'kill $SERVER 2>/dev/null || true; wait $SERVER 2>/dev/null || true; rm -f "$SERVER_OUT"' EXIT
  for _ in $(seq 200); do
    [ -s "$SERVER_OUT" ] && break
    sleep 0.05
  done
  read -r BASE CA <"$SERVER_OUT" || { echo "run.sh: the content server did not start" >&2; exit 1; }
  echo "Videos served at $BASE"
  ./cantaluz --content-server "$BASE" --ca-file "$CA" --connectivity-url "$BASE/" "$@"
  exit
fi
echo "No display: running the guided tour headless."
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  bash ../../tests/e2e/with_content_server.sh ./cantaluz ../../tests/e2e/tour.txt e2e-data/tour 2048 "$@"
echo "Screenshots of every screen: $(pwd)/tour/"
