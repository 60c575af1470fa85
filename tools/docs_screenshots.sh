#!/usr/bin/env bash
# Remakes the README's screenshots (docs/*.png) from the guided tour: runs the tour with the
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
  "$BUILD/cantaluz" "$ROOT/tests/e2e/tour.txt" "$BUILD/e2e-data/docs" 384 >/dev/null 2>&1 \
  || { echo "docs_screenshots: the tour failed (run ctest -R e2e.tour)" >&2; exit 1; }

mkdir -p "$ROOT/docs"
while read -r shot name; do
  ffmpeg -nostdin -loglevel error -y -i "tour/$shot.png" -vf \
    "scale=640:480:flags=lanczos,split[a][b];[a]palettegen=max_colors=256:stats_mode=full[p];[b][p]paletteuse=dither=sierra2_4a" \
    "$ROOT/docs/$name.png"
done <<'LIST'
02-main main
05-menu-level1 menu
06b-karaoke-playing karaoke
07b-videos-downloading videos
08b-cuento-abierto story
09b-oracion-abierta prayer
10b-imagenes-browser gallery
LIST
echo "docs_screenshots: docs/ remade"
