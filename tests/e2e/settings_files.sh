#!/usr/bin/env bash
# The settings files as an installation uses them: the command line wins over the user's file,
# which wins over the system's; a bad file stops start-up with one line naming it and the line;
# the videos stored in the data folder's first place (the app's name twice) move to the new one.
# Usage: settings_files.sh CANTALUZ
set -u
app=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../../tools/helpers.sh"
status=0
export CANTALUZ_SYSTEM_CONFIG_DIR="$work/etc" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/share" HOME="$work/home"
system="$work/etc/cantaluz.conf" user="$work/config/cantaluz/cantaluz.conf"
mkdir -p "$work/etc" "$work/config/cantaluz" "$work/home"

# The stored video of level 1's first tile plays from the data folder in force.
{ open_level1_videos; cat <<'SCRIPT'; } > "$work/play.txt"
expect scene Videos
wait 1
mark
tap @VideosSceneController.scrollContainer#0/@VideoItemController.btnPlay
wait 0.4
expect played-video "file://${DATA_DIR}/video1_1.mp4"
SCRIPT
plays_from() {  # plays_from NAME FOLDER [ARGS...]: the app takes its videos from FOLDER
  local name=$1 folder=$2; shift 2
  sed "s|\${DATA_DIR}|$folder|" "$work/play.txt" > "$work/run.txt"
  if ! "$app" --headless --fixed-dt 0.016666 --script "$work/run.txt" "$@" > "$work/out" 2>&1; then
    echo "$name: not from $folder: $(grep -v '^INFO' "$work/out" | head -5)"; status=1
  fi
}
for d in system user flag; do mkdir -p "$work/$d"; printf 'stored video' > "$work/$d/video1_1.mp4"; done

printf '# the installation\ndata-dir = %s\ncontent-server = https://system.example/\n' "$work/system" > "$system"
plays_from "system file" "$work/system"
printf 'data-dir = ../../user\n' > "$user"  # relative: from the file's folder
plays_from "user file over the system's" "$work/user"
plays_from "flag over both" "$work/flag" --data-dir "$work/flag"

# An installed app with no flag: the video server from the user's file over the system's, the
# CA and the connectivity site from the system's; the download goes through nginx.
export CANTALUZ_BUILD="${CANTALUZ_BUILD:-$(cd "$(dirname "$app")" && pwd)}"
trap 'stop_process "${SERVER:-}"; rm -rf "$work"' EXIT
start_content_server "$work/server" --rate 2048 || exit 1
base=$BASE ca=$CA
printf 'content-server = https://127.0.0.1:9/nothing-here
ca-file = %s
connectivity-url = %s/
data-dir = %s
' \
  "$ca" "$base" "$work/installed" > "$system"
printf 'content-server = %s
' "$base" > "$user"
{ open_level1_videos; cat <<'SCRIPT'; } > "$work/download.txt"
expect scene Videos
mark
tap @VideosSceneController.scrollContainer#0/@VideoItemController.containerDescargar
wait 0.25
sleep 3
expect log "Se ha terminado de descargar el fichero: video1_1.mp4"
expect no-log "Descarga fallida."
SCRIPT
if ! "$app" --headless --fixed-dt 0.016666 --script "$work/download.txt" > "$work/out" 2>&1 || [ ! -s "$work/installed/video1_1.mp4" ]; then
  echo "download with the files' settings: $(grep -v '^INFO' "$work/out" | head -5)"; status=1
fi
rm "$user"

expect2() {  # expect2 NAME TEXT ARGS...: exit status 2 and one line holding TEXT
  local name=$1 text=$2; shift 2
  "$app" --headless --script /dev/null "$@" > "$work/out" 2>&1; code=$?
  out=$(grep -v '^INFO' "$work/out")
  if [ $code -ne 2 ]; then echo "$name: exit status $code, expected 2"; status=1; fi
  if ! grep -qF -- "$text" <<<"$out"; then echo "$name: no \"$text\" in: $out"; status=1; fi
  if [ "$(wc -l <<<"$out")" -ne 1 ]; then echo "$name: more than one line: $out"; status=1; fi
}
printf 'data-dir = /tmp\n\ncontent_server = https://x/\n' > "$user"
expect2 "unknown key in the user's file" "cantaluz: $user:3: unknown key content_server" --data-dir "$work/flag"
printf 'content-server https://x/\n' > "$user"
expect2 "malformed line" "$user:1: expected key = value"
rm "$user"
printf 'ca-file = nowhere.pem\n' > "$system"
expect2 "missing CA file in the system's file" "$system:1: ca-file: no readable file $work/etc/nowhere.pem"
rm "$system"; mkdir "$system"
expect2 "unreadable system file" "$system: cannot read the settings file"
rmdir "$system"
expect2 "bad flag value" "--content-server: needs an https:// (or http://) address" --content-server "videos.example"

help=$("$app" --help)
grep -qF "  $system" <<<"$help" && grep -qF "  $user" <<<"$help" || { echo "--help does not say where the files are: $help"; status=1; }

# The first data folder's videos move, untouched, to $XDG_DATA_HOME/cantaluz.
old="$work/share/Cantaluz/Cantaluz"
mkdir -p "$old"
head -c 300000 /dev/urandom > "$old/video1_1.mp4"
printf 'half' > "$old/video1_2.mp4.part"
cp "$old/video1_1.mp4" "$work/original.mp4"
plays_from "moved data folder" "$work/share/cantaluz"
if ! cmp -s "$work/original.mp4" "$work/share/cantaluz/video1_1.mp4" || [ -e "$work/share/Cantaluz" ]; then
  echo "the stored videos did not move: $(find "$work/share" | tr '\n' ' ')"; status=1
fi
grep -qF "Los vídeos guardados se han movido de $old a $work/share/cantaluz" "$work/out" ||
  { echo "no line says the move: $(grep -v '^INFO: Recursos' "$work/out" | head -3)"; status=1; }

[ $status -eq 0 ] && echo "the command line wins over the user's file, which wins over the system's; bad files stop start-up; stored videos move"
exit $status
