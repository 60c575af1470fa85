#!/usr/bin/env bash
# The program links only what its first frame needs: libcurl, libvorbisfile and libmpv (with the
# dozens of libraries some bring) are opened when first used. Linked in, they would be loaded
# and initialised at every start: about 20 ms and several megabytes before the first frame.
# Pictures are PNG files read with libpng: SDL_image would bring TIFF, WebP and JPEG too.
set -euo pipefail
program="$1"
needed="$(readelf -d "$program" | awk '/\(NEEDED\)/ { gsub(/[\[\]]/, "", $5); print $5 }')"
[ -n "$needed" ] || { echo "FAIL: readelf lists no libraries for $program"; exit 1; }
for lib in libcurl libSDL2_mixer libvorbisfile libmpv libSDL2_image; do
  if grep -q "^$lib" <<<"$needed"; then
    echo "FAIL: $program links $lib, which its first frame does not need (see platform/SharedLibrary.h, platform/PngFile.h)"
    exit 1
  fi
done
grep -q '^libSDL2-2.0' <<<"$needed" || { echo "FAIL: SDL2 is not among the linked libraries: $needed"; exit 1; }
echo "ok: $(wc -l <<<"$needed") libraries linked, none of libcurl, SDL_mixer, libvorbisfile, libmpv, SDL_image"
