#!/usr/bin/env bash
# Resident memory of a long run: the headless monkey over every screen (the optimised build,
# against the local content server) for 10^4, 10^5 and 10^6 events, each in a fresh process; prints
# the peak resident set of each and how far the longest is from the shortest. A day in a classroom
# must not grow with the events (or with the log lines they write).
#
#   bench/monkey_memory.sh [EVENTS...] [--app PATH]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
APP="$ROOT/build/default/cantaluz"
COUNTS=()
while [ $# -gt 0 ]; do
  case "$1" in
    --app) APP="$2"; shift 2 ;;
    *) COUNTS+=("$1"); shift ;;
  esac
done
[ ${#COUNTS[@]} -gt 0 ] || COUNTS=(10000 100000 1000000)
APP="$(cd "$(dirname "$APP")" && pwd)/$(basename "$APP")"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
# The app's peak resident set, written by GNU time beside the run.
cat >"$WORK/app" <<EOF
#!/usr/bin/env bash
exec /usr/bin/time -f %M -o "$WORK/rss" "$APP" "\$@"
EOF
chmod +x "$WORK/app"

first=""
for events in "${COUNTS[@]}"; do
  printf 'wait 1.5\nmonkey 1 %s\n' "$events" >"$WORK/script.txt"
  start=$(date +%s.%N)
  CANTALUZ_BUILD="$(dirname "$APP")" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    bash "$ROOT/tests/e2e/with_content_server.sh" "$WORK/app" "$WORK/script.txt" "$WORK/data" 384 >/dev/null 2>"$WORK/err" ||
    { cat "$WORK/err" >&2; exit 1; }
  end=$(date +%s.%N)
  kb=$(tail -1 "$WORK/rss")
  first="${first:-$kb}"
  awk -v n="$events" -v kb="$kb" -v f="$first" -v a="$start" -v b="$end" \
    'BEGIN { printf "%8d events: %6.1f MB resident at most (%+.1f %% of the first), %.0f s\n", n, kb / 1024, 100 * (kb - f) / f, b - a }'
done
