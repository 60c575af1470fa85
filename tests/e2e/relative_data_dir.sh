#!/usr/bin/env bash
# A data folder named relative to where the app starts (--data-dir mydata) is made absolute at
# start: a stored video is played from a real file:// address, not "file://mydata/...".
# Usage: relative_data_dir.sh CANTALUZ
set -euo pipefail
APP="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$ROOT/tools/helpers.sh"
{ open_level1_videos; cat <<'SCRIPT'; } >"$work/script.txt"
tap @VideosSceneController.scrollContainer#0/@VideoItemController.containerDescargar
sleep 4
expect log "Se ha terminado de descargar el fichero: video1_1.mp4"
mark
tap @VideosSceneController.scrollContainer#0/@VideoItemController.btnPlay
wait 0.4
expect played-video "file://${DATA_DIR}/video1_1.mp4"
SCRIPT
cd "$work"
# The later --data-dir wins: the same folder, named relative to the working folder.
CANTALUZ_BUILD="$(dirname "$APP")" bash "$ROOT/tests/e2e/with_content_server.sh" "$APP" "$work/script.txt" "$work/mydata" 2048 \
  --data-dir mydata
