#!/usr/bin/env bash
# A download cut halfway, then tapped again: the app keeps the half it got, asks for the rest
# (Range guarded by the ETag), shows the percentage from the half on, and stores the video whole;
# in all it fetches the file once. The videos come from tests/e2e/range_server.py over plain HTTP
# on the loopback (the content server does not cut its answers).
#
#   videos_resumed.sh CANTALUZ VIDEOS_ROOT DATA_DIR
set -euo pipefail
APP="$1" ROOT="$2" DATA="$3"
HERE="$(cd "$(dirname "$0")" && pwd)"
source "$HERE/../../tools/helpers.sh"
rm -rf "$DATA"
mkdir -p "$DATA"
OUT="$(mktemp)" SCRIPT="$(mktemp --suffix=.txt)"
python3 "$HERE/range_server.py" "$ROOT" >"$OUT" &
SERVER=$!
trap 'stop_process "$SERVER"; rm -f "$OUT" "$SCRIPT"' EXIT
wait_for_output "$OUT" || { echo "the range server did not start" >&2; exit 1; }
PORT="$(head -n1 "$OUT")"
{ open_level1_videos; cat <<'LINES'; } >"$SCRIPT"
tap @VideosSceneController.scrollContainer#0/@VideoItemController.containerDescargar
wait 0.3
sleep 3
expect text Modal/Panel/Text "Descarga fallida"
expect log-starts "Motivo: body cut after "
expect field @VideosSceneController.scrollContainer#0 VideoItemController.isDownloaded false
tap Modal
wait 0.5
mark
tap @VideosSceneController.scrollContainer#0/@VideoItemController.containerDescargar
wait 0.3
sleep 0.3
expect log-starts "Se reanuda la descarga de video1_1.mp4 desde el byte "
expect text @VideosSceneController.scrollContainer#0/@VideoItemController.lblProgreso "50%"
sleep 4
expect log "Se ha terminado de descargar el fichero: video1_1.mp4"
expect field @VideosSceneController.scrollContainer#0 VideoItemController.isDownloaded true
LINES
"$APP" --headless --fixed-dt 0.016666 --script "$SCRIPT" --data-dir "$DATA" \
  --content-server "http://127.0.0.1:$PORT" --connectivity-url "http://127.0.0.1:$PORT/"
FILE="$(awk '$1 == "sent" { print $2; exit }' "$OUT")"
cmp "$DATA/video1_1.mp4" "$ROOT$FILE" || { echo "the stored video is not the served one" >&2; exit 1; }
[ ! -e "$DATA/video1_1.mp4.part" ] && [ ! -e "$DATA/video1_1.mp4.part.meta" ] || { echo "a part is left" >&2; exit 1; }
SIZE="$(stat -c %s "$DATA/video1_1.mp4")"
SENT="$(awk '$1 == "sent" { s += $4 } END { print s }' "$OUT")"
echo "cut at 50 % then resumed: $SENT bytes fetched for a file of $SIZE"
awk -v s="$SENT" -v z="$SIZE" 'BEGIN { exit !(s <= 1.05 * z) }' || { echo "more than 1.05 times the file was fetched" >&2; exit 1; }
