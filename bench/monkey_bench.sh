#!/usr/bin/env bash
# A million monkey events over every screen (the optimised build, against the local content
# server): prints the events per second and the screens visited. Then the monkey in a real window
# (tests/realwindow/monkey_window.sh: Xvfb, openbox, films played by libmpv) for WINDOW_EVENTS
# events (default 10^5; 0 skips it), with the app's resident memory as the run goes, as a table
# (a day in a classroom must not grow with its events).
#
#   bench/monkey_bench.sh [EVENTS] [SEED] [WINDOW_EVENTS]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
EVENTS="${1:-1000000}" SEED="${2:-1}" WINDOW_EVENTS="${3:-100000}"
APP="$ROOT/build/default/cantaluz"
SCRIPT="$(mktemp --suffix=.txt)"
trap 'rm -f "$SCRIPT"' EXIT
if [ "$EVENTS" -gt 0 ]; then
  printf 'wait 1.5\nmonkey %s %s\n' "$SEED" "$EVENTS" > "$SCRIPT"
  start=$(date +%s.%N)
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    bash "$ROOT/tests/e2e/with_content_server.sh" "$APP" "$SCRIPT" "$(mktemp -d)" 384 2>/dev/null | grep '^monkey'
  end=$(date +%s.%N)
  awk -v n="$EVENTS" -v a="$start" -v b="$end" 'BEGIN { printf "%d events in %.1f s: %.0f events per second\n", n, b - a, n / (b - a) }'
fi
if [ "$WINDOW_EVENTS" -gt 0 ]; then
  # Resident memory at 10^3, 10^4, 2 10^4, 5 10^4, 10^5... events, and at the end.
  marks=""
  for n in 1000 10000 20000 50000 100000 200000 500000 1000000; do
    [ "$n" -le "$WINDOW_EVENTS" ] && marks="$marks $n"
  done
  echo "In a real window, $WINDOW_EVENTS events (seed $SEED):"
  bash "$ROOT/tests/realwindow/monkey_window.sh" "$APP" "$WINDOW_EVENTS" "$SEED" --pace 0.005 --rss-at "$marks" \
    --xping "$ROOT/build/default/tests/xping"
fi
