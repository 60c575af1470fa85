#!/usr/bin/env bash
# Cantaluz in the browser: the same app compiled to WebAssembly with Debian's Emscripten.
#
#   tools/web.sh [build]     installs what is missing, builds the libraries (once, cached in
#                            build/web-deps/) and the app into build/web/
#   tools/web.sh test        builds, then runs the browser tests in headless chromium
#   tools/web.sh serve [PORT]  serves build/web/ and the content build's videos
#                            (build/content-server/) on 127.0.0.1; the first line is the page's URL
#
# The libraries come from Debian's source packages at the versions below. Their tarballs are kept
# in build/web-deps/archive/: a pinned version that has left the archive (a security update
# replaced it) is built from the kept copy, else from the current version, with a note.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
deps=$root/build/web-deps
prefix=$deps/prefix
out=$root/build/web
jobs=${CANTALUZ_JOBS:-4}

# Debian source package, pinned version.
packages=(
  "zlib 1:1.2.13.dfsg-1"
  "libpng1.6 1.6.39-2+deb12u5"
  "libogg 1.3.5-3"
  "libvorbis 1.3.7-1"
  "freetype 2.12.1+dfsg-5+deb12u4"
  "libsdl2 2.26.5+dfsg-1"
  "libsdl2-ttf 2.20.1+dfsg-2"
)

log() { echo "web: $*" >&2; }

apt_install() {
  local missing=()
  for p in "$@"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
  ((${#missing[@]})) || return 0
  local sudo=""
  [ "$(id -u)" = 0 ] || sudo=sudo
  $sudo apt-get update -o DPkg::Lock::Timeout=900 -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq -o DPkg::Lock::Timeout=900 "${missing[@]}"
}

# The source packages need a deb-src line for bookworm and its security updates.
ensure_sources() {
  local list=/etc/apt/sources.list.d/cantaluz-src.sources
  grep -rqs "deb-src" /etc/apt/sources.list /etc/apt/sources.list.d/ && return 0
  local sudo=""
  [ "$(id -u)" = 0 ] || sudo=sudo
  $sudo tee "$list" >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  $sudo apt-get update -o DPkg::Lock::Timeout=900 -qq
}

install_tools() {
  apt_install emscripten dpkg-dev autotools-dev chromium python3
  command -v npm >/dev/null || apt_install nodejs npm
  if [ ! -d "$root/tests/web/node_modules/playwright-core" ]; then
    (cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
  fi
}

# Unpacks package $1 at version $2 into build/web-deps/src/$1 (Debian's patches applied).
fetch_source() {
  local name=$1 version=$2 archive=$deps/archive/$1
  local upstream=${version#*:}
  local dsc=$archive/${name}_${upstream}.dsc
  mkdir -p "$archive"
  if [ ! -f "$dsc" ]; then
    ensure_sources
    if ! (cd "$archive" && apt-get source --download-only -qq "$name=$version" >/dev/null 2>&1); then
      log "note: $name $version is no longer in the archive; building the current version"
      (cd "$archive" && apt-get source --download-only -qq "$name" >/dev/null)
      dsc=$(ls -t "$archive"/*.dsc | head -1)
    fi
  fi
  rm -rf "$deps/src/$name"
  mkdir -p "$deps/src"
  dpkg-source --no-check -x "$dsc" "$deps/src/$name" >/dev/null
}

# Old config.sub scripts don't know Emscripten: Debian's newer copy (autotools-dev) replaces them.
emconf() {
  [ -f config.sub ] && cp /usr/share/misc/config.sub config.sub && cp /usr/share/misc/config.guess config.guess
  emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$prefix" --disable-shared --enable-static "$@" >configure.log 2>&1
}
emmk() { emmake make -j"$jobs" >make.log 2>&1 && emmake make install >install.log 2>&1; }

build_one() {
  local name=$1
  cd "$deps/src/$name"
  export CFLAGS="-O2" CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib"
  export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH=""
  case $name in
    zlib) CHOST="" emconfigure ./configure --static --prefix="$prefix" >configure.log 2>&1 && emmk ;;
    libpng1.6) emconf && emmk ;;
    libogg) emconf && emmk ;;
    libvorbis) emconf --with-ogg="$prefix" --disable-oggtest --disable-examples && emmk ;;
    freetype)
      emcmake cmake -S . -B embuild -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON \
        -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" >configure.log 2>&1 &&
      cmake --build embuild -j"$jobs" >make.log 2>&1 && cmake --install embuild >install.log 2>&1 ;;
    libsdl2)
      emconf --disable-pthreads --disable-assembly --disable-cpuinfo \
        --disable-joystick --disable-haptic --disable-hidapi --disable-sensor --disable-power && emmk ;;
    libsdl2-ttf)
      # One C file: compiled as is (the source package has no configure script).
      emcc -O2 -c SDL_ttf.c -I"$prefix/include/SDL2" -I"$prefix/include/freetype2" -o SDL_ttf.o >make.log 2>&1 &&
        emar rcs "$prefix/lib/libSDL2_ttf.a" SDL_ttf.o && cp SDL_ttf.h "$prefix/include/SDL2/" ;;
  esac
}

build_deps() {
  mkdir -p "$deps/stamps"
  export NODE_PATH=/usr/share/nodejs
  for entry in "${packages[@]}"; do
    read -r name version <<<"$entry"
    local stamp=$deps/stamps/$name
    [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$version" ] && continue
    log "building $name $version"
    local t0=$SECONDS
    fetch_source "$name" "$version"
    if ! (build_one "$name"); then
      log "$name failed; its logs are in $deps/src/$name/*.log"
      tail -n 20 "$deps/src/$name"/*.log >&2 || true
      exit 1
    fi
    echo "$version" >"$stamp"
    log "$name built in $((SECONDS - t0)) s"
  done
  # nlohmann-json is headers only: the Debian package's copy.
  mkdir -p "$prefix/include"
  cp -r /usr/include/nlohmann "$prefix/include/"
}

# The packaged assets come from the desktop's content build (build/assets).
build_assets() {
  if [ ! -f "$root/build/assets/scenes/Loading.json" ] || [ -n "$(find "$root/content" "$root/assets" -newer "$root/build/assets/scenes/Loading.json" -print -quit)" ]; then
    python3 tools/build_content.py --source "$root" --out "$root/build/assets"
  fi
}

build_app() {
  export NODE_PATH=/usr/share/nodejs
  emcmake cmake -S web -B build/web-build -DCMAKE_BUILD_TYPE=Release -DCANTALUZ_WEB_DEPS="$prefix" \
    -DCANTALUZ_ASSETS_DIR="$root/build/assets" -DCANTALUZ_WEB_OUT="$out" \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=node;--no-experimental-fetch" >/dev/null
  cmake --build build/web-build -j"$jobs"
}

serve() {
  exec python3 "$root/web/serve.py" --root "$out" --videos "$root/build/content-server" --port "${1:-0}"
}

case ${1:-build} in
  build) install_tools; build_deps; build_assets; build_app ;;
  deps) install_tools; build_deps ;;
  test) install_tools; build_deps; build_assets; build_app; node "$root/tests/web/run.mjs" ;;
  serve) shift; serve "$@" ;;
  *) echo "usage: tools/web.sh [build|test|serve [PORT]]" >&2; exit 2 ;;
esac
