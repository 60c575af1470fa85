#!/usr/bin/env bash
# The installed app: installs the build into a temporary prefix, checks what it put there,
# validates the desktop entry and the software-centre metadata, and runs the guided tour with
# the installed program, which must find its own assets under the prefix (the log names them).
#
#   install_test.sh BUILD_DIR
set -euo pipefail
BUILD="$(cd "$1" && pwd)"
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
ID=es.cantaluz.Cantaluz
PREFIX="$(mktemp -d)"
WORK="$(mktemp -d)"
trap 'rm -rf "$PREFIX" "$WORK"' EXIT
fail() { echo "install_test: $*" >&2; exit 1; }

cmake --install "$BUILD" --prefix "$PREFIX" >/dev/null
for f in bin/cantaluz share/cantaluz/scenes/Loading.json share/cantaluz/scenes/Main.json \
         share/cantaluz/widgets/TopBar.json share/cantaluz/Sprites/fondo_main.png \
         share/cantaluz/Fonts/Andika-Regular.ttf share/cantaluz/Fonts/Andika-Bold.ttf \
         share/cantaluz/Icon/cantaluz_128.png share/cantaluz/KaraokeSongs share/cantaluz/Cuentos \
         share/applications/$ID.desktop share/metainfo/$ID.metainfo.xml \
         share/icons/hicolor/scalable/apps/$ID.svg; do
  [ -e "$PREFIX/$f" ] || fail "the install has no $f"
done
for size in 48 128 256; do
  icon="$PREFIX/share/icons/hicolor/${size}x${size}/apps/$ID.png"
  file "$icon" | grep -q "PNG image data, $size x $size" || fail "$icon is not a $size x $size PNG: $(file "$icon")"
done
[ ! -e "$PREFIX/share/cantaluz/.stamps" ] || fail "the content build's stamps were installed"
[ -z "$(find "$PREFIX" -name '*.tmp*')" ] || fail "half-written files were installed"

desktop-file-validate "$PREFIX/share/applications/$ID.desktop"
grep -qx "Icon=$ID" "$PREFIX/share/applications/$ID.desktop" || fail "the desktop entry names another icon"
grep -qx "Exec=cantaluz" "$PREFIX/share/applications/$ID.desktop" || fail "the desktop entry runs another program"
appstreamcli validate --no-net "$PREFIX/share/metainfo/$ID.metainfo.xml"

"$PREFIX/bin/cantaluz" --version | grep -qx "cantaluz [0-9.]*" || fail "--version printed something else"

# The tour, from a folder of its own (it writes its screenshots to tour/).
cd "$WORK"
if ! CANTALUZ_BUILD="$BUILD" bash "$ROOT/tests/e2e/with_content_server.sh" "$PREFIX/bin/cantaluz" \
     "$ROOT/tests/e2e/tour.txt" "$WORK/data" 2048 >"$WORK/out.log" 2>&1; then
  tail -40 "$WORK/out.log" >&2
  fail "the installed program did not pass the tour"
fi
grep -q "Recursos: $PREFIX/share/cantaluz\$" "$WORK/out.log" || fail "the installed program used other assets: $(grep Recursos "$WORK/out.log")"
[ -s "$WORK/tour/02-main.png" ] || fail "the tour left no screenshots"
echo "install_test: installed under a temporary prefix, validated, and the tour passed"
