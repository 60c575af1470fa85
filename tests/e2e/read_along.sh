#!/usr/bin/env bash
# Read along on the packaged assets with the fixture times of tests/e2e/read_along/ beside their
# recordings (read_along.script). A song the script expects without times has its file removed,
# whatever the content build gives it.
# Usage: read_along.sh CANTALUZ ASSETS_DIR DATA_DIR
set -eu
app=$1 assets=$2 data=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$assets" "$work/assets"
cp -r "$here/read_along/." "$work/assets/"
rm -f "$work/assets/KaraokeSongs/Karaoke1_2.lrc"
exec "$app" --headless --fixed-dt 0.016666 --script "$here/read_along.script" --assets "$work/assets" --data-dir "$data"
