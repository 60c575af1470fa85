#!/usr/bin/env bash
# The Debian package: makes it with cpack from the build and checks its name, its fields and its
# contents (the program, its assets, the desktop entry, the metadata and the icons).
#
#   package_test.sh BUILD_DIR
set -euo pipefail
BUILD="$(cd "$1" && pwd)"
ID=es.cantaluz.Cantaluz
OUT="$(mktemp -d)"
trap 'rm -rf "$OUT"' EXIT
fail() { echo "package_test: $*" >&2; exit 1; }

(cd "$BUILD" && cpack -G DEB -B "$OUT" >"$OUT/cpack.log" 2>&1) || { cat "$OUT/cpack.log" >&2; fail "cpack failed"; }
shopt -s nullglob
debs=("$OUT"/cantaluz_*.deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one cantaluz_*.deb, found: $(ls "$OUT")"
deb="${debs[0]}"

[ "$(dpkg-deb -f "$deb" Package)" = cantaluz ] || fail "the package is not named cantaluz"
depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libsdl2-2.0-0 libpng16-16 libsdl2-ttf-2.0-0 libvorbisfile3 libcurl4 libmpv2 libc6 ca-certificates; do
  grep -Eq "(^|, )$lib( |,|$)" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
[ "$(dpkg-deb -f "$deb" Section)" = education ] || fail "the section is not education"

dpkg-deb -c "$deb" | awk '{print $NF}' >"$OUT/contents"
for f in ./usr/bin/cantaluz ./usr/share/cantaluz/scenes/Loading.json ./usr/share/cantaluz/Fonts/Andika-Regular.ttf \
         ./usr/share/cantaluz/Sprites/fondo_main.png ./usr/share/applications/$ID.desktop \
         ./usr/share/metainfo/$ID.metainfo.xml ./usr/share/icons/hicolor/scalable/apps/$ID.svg \
         ./usr/share/icons/hicolor/48x48/apps/$ID.png ./usr/share/icons/hicolor/128x128/apps/$ID.png \
         ./usr/share/icons/hicolor/256x256/apps/$ID.png; do
  grep -qx -- "$f" "$OUT/contents" || fail "the package has no $f"
done
! grep -q "\.stamps" "$OUT/contents" || fail "the package holds the content build's stamps"
! grep -q "^\./usr/local" "$OUT/contents" || fail "the package installs under /usr/local"

# The program in the package is stripped and runs from where the package puts it.
mkdir "$OUT/root"
dpkg-deb -x "$deb" "$OUT/root"
file "$OUT/root/usr/bin/cantaluz" | grep -q ", stripped" || fail "the program is not stripped"
"$OUT/root/usr/bin/cantaluz" --version >/dev/null || fail "the packaged program does not start"
echo "package_test: $(basename "$deb") ($(du -h "$deb" | cut -f1)): fields and contents as expected"
