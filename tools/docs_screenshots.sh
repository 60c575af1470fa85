#!/usr/bin/env bash
# Remakes the README's screenshots (docs/*.png) from the guided tour (and a film playing, from a
# real window under Xvfb: tests/realwindow/player_window.sh): runs the tour with the
# default build, then makes each chosen screen 640 x 480 with 256 colours (small files that still
# look like the app). The same pictures, published under the app's web page, are the software
# centres' screenshots (packaging/*.metainfo.xml.in).
#
#   tools/docs_screenshots.sh        (after tools/test.sh or a build of the default preset)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$ROOT/build/default"
[ -x "$BUILD/cantaluz" ] || { echo "docs_screenshots: build the default preset first (tools/test.sh)" >&2; exit 1; }

cd "$BUILD"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy bash "$ROOT/tests/e2e/with_content_server.sh" \
  "$BUILD/cantaluz" "$ROOT/tests/e2e/tour.txt" "$BUILD/e2e-data/docs" 2048 >/dev/null 2>&1 \
  || { echo "docs_screenshots: the tour failed (run ctest -R e2e.tour)" >&2; exit 1; }

mkdir -p "$ROOT/docs"
small() {
  ffmpeg -nostdin -loglevel error -y -i "$1" -vf \
    "scale=640:480:flags=lanczos,split[a][b];[a]palettegen=max_colors=256:stats_mode=full[p];[b][p]paletteuse=dither=sierra2_4a" \
    "$ROOT/docs/$2.png"
}
while read -r shot name; do
  small "tour/$shot.png" "$name"
done <<'LIST'
02-main main
05-menu-level1 menu
06b-karaoke-playing karaoke
07b-videos-downloading videos
08b-cuento-abierto story
09b-oracion-abierta prayer
10b-imagenes-browser gallery
LIST

# A film playing in its panel, from the content build: in a real window under Xvfb, since the
# tour's movie player is a recorder that shows nothing.
film="$ROOT/build/content-server$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["levels"][0]["videos"][0]["path"])' \
  "$ROOT/content/videos/videos.json")"
[ -f "$film" ] || { echo "docs_screenshots: no film at $film (the content build makes it)" >&2; exit 1; }
shots="$(mktemp -d)"
PLAYS=1 SHOT_AFTER=6 FILM="$film" bash "$ROOT/tests/realwindow/player_window.sh" "$BUILD/cantaluz" "$shots" >/dev/null \
  || { echo "docs_screenshots: the film did not play in a real window (run ctest -R realwindow)" >&2; exit 1; }
small "$shots/01-playing.png" film
rm -rf "$shots"
echo "docs_screenshots: docs/ remade"
