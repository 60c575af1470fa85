#!/usr/bin/env bash
# A process killed in the middle of a download, then a new start: the half file of a catalogue
# video is kept at start (a part of a video the catalogue no longer has is removed), the tile
# shows the video as not stored, and a new download (resumed from the part when the server sent
# a validator for it) stores it whole.
#
#   videos_killed.sh CANTALUZ DATA_DIR
set -euo pipefail
APP="$1" DATA="$2"
HERE="$(cd "$(dirname "$0")" && pwd)"
source "$HERE/../../tools/helpers.sh"
rm -rf "$DATA"
mkdir -p "$DATA"
DATA="$(cd "$DATA" && pwd)"
FIRST="$(mktemp --suffix=.txt)" SECOND="$(mktemp --suffix=.txt)"
trap 'rm -f "$FIRST" "$SECOND"' EXIT
{ open_level1_videos; cat <<'SCRIPT'; } >"$FIRST"
tap @VideosSceneController.scrollContainer#0/@VideoItemController.containerDescargar
wait 0.3
sleep 60
SCRIPT
cat >"$SECOND" <<'SCRIPT'
expect log "Borrada una descarga sin terminar: video9_9.mp4.part"
expect no-log "Borrada una descarga sin terminar: video1_1.mp4.part"
SCRIPT
open_level1_videos >>"$SECOND"
cat >>"$SECOND" <<'SCRIPT'
expect field @VideosSceneController.scrollContainer#0 VideoItemController.isDownloaded false
expect active @VideosSceneController.scrollContainer#0/@VideoItemController.containerDescargar true
tap @VideosSceneController.scrollContainer#0/@VideoItemController.containerDescargar
wait 0.3
sleep 8
expect log "Se ha terminado de descargar el fichero: video1_1.mp4"
expect field @VideosSceneController.scrollContainer#0 VideoItemController.isDownloaded true
SCRIPT

# The first run downloads slowly (16 KiB/s) and is killed once its part file has grown.
bash "$HERE/with_content_server.sh" "$APP" "$FIRST" "$DATA" 16 >/dev/null 2>&1 &
RUNNER=$!
wait_for_output "$DATA/video1_1.mp4.part" 300 || true
APP_PID="$(pgrep -P "$RUNNER" -f -- "--script" | head -n1 || true)"
if [ -z "$APP_PID" ] || [ ! -s "$DATA/video1_1.mp4.part" ]; then
  echo "the first run never started its download" >&2
  kill "$RUNNER" 2>/dev/null || true
  exit 1
fi
kill -9 "$APP_PID"
wait "$RUNNER" 2>/dev/null || true
[ -e "$DATA/video1_1.mp4.part" ] || { echo "the killed run left no part file to clean up" >&2; exit 1; }
[ ! -e "$DATA/video1_1.mp4" ] || { echo "the killed run left a video under the final name" >&2; exit 1; }

# A new start on the same data folder, with the part of a video no catalogue has.
echo "old" >"$DATA/video9_9.mp4.part"
CANTALUZ_KEEP_DATA=1 bash "$HERE/with_content_server.sh" "$APP" "$SECOND" "$DATA" 4096
[ ! -e "$DATA/video1_1.mp4.part" ] || { echo "the part file is still there" >&2; exit 1; }
[ ! -e "$DATA/video1_1.mp4.part.meta" ] || { echo "the part's record is still there" >&2; exit 1; }
[ ! -e "$DATA/video9_9.mp4.part" ] || { echo "the part of a video no catalogue has is still there" >&2; exit 1; }
