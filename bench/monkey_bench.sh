#!/usr/bin/env bash
# A million monkey events over every screen (the optimised build, against the local content
# server): prints the events per second and the screens visited.
#
#   bench/monkey_bench.sh [EVENTS] [SEED]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
EVENTS="${1:-1000000}" SEED="${2:-1}"
APP="$ROOT/build/default/cantaluz"
SCRIPT="$(mktemp --suffix=.txt)"
trap 'rm -f "$SCRIPT"' EXIT
printf 'wait 1.5\nmonkey %s %s\n' "$SEED" "$EVENTS" > "$SCRIPT"
start=$(date +%s.%N)
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  bash "$ROOT/tests/e2e/with_content_server.sh" "$APP" "$SCRIPT" "$(mktemp -d)" 384 2>/dev/null | grep '^monkey'
end=$(date +%s.%N)
awk -v n="$EVENTS" -v a="$start" -v b="$end" 'BEGIN { printf "%d events in %.1f s: %.0f events per second\n", n, b - a, n / (b - a) }'
