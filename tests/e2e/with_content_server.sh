#!/usr/bin/env bash
# Runs a script of the app headless against the local content server: starts the server on a
# free port (slowed to RATE KiB/s, so that a download can be watched rising), points the app at
# it, and stops it when the app ends. In the script, ${BASE_URL} is the server's address and
# ${DATA_DIR} the app's data folder, emptied first unless CANTALUZ_KEEP_DATA is set.
#
#   with_content_server.sh CANTALUZ SCRIPT DATA_DIR RATE [app arguments...]
set -euo pipefail
APP="$1" SCRIPT="$2" DATA="$3" RATE="$4"
shift 4
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
source "$ROOT/tools/helpers.sh"
# The content server of the build the app comes from (an installed app: CANTALUZ_BUILD names it).
export CANTALUZ_BUILD="${CANTALUZ_BUILD:-$(cd "$(dirname "$APP")" && pwd)}"
[ -n "${CANTALUZ_KEEP_DATA:-}" ] || rm -rf "$DATA"  # a fresh data folder, unless asked to keep it
mkdir -p "$DATA"
DATA="$(cd "$DATA" && pwd)"

OUT="$(mktemp)"
trap 'stop_process "${SERVER:-}"; rm -f "$OUT" "${RUN:-}"' EXIT
start_content_server "$OUT" --rate "$RATE" || exit 1

RUN="$(mktemp --suffix=.txt)"
sed -e "s|\${BASE_URL}|$BASE|g" -e "s|\${DATA_DIR}|$DATA|g" "$SCRIPT" >"$RUN"
"$APP" --headless --fixed-dt 0.016666 --script "$RUN" --data-dir "$DATA" \
  --content-server "$BASE" --ca-file "$CA" --connectivity-url "$BASE/" "$@"
