#!/usr/bin/env bash
# The local content server: builds what is missing (the server and the videos), makes a
# certificate authority and a certificate for 127.0.0.1 on first use (kept in the build tree,
# never committed), then serves the generated videos over HTTPS until stopped. Its first line of
# output is "BASE_URL CA_FILE".
#
#   tools/content-server.sh [PORT] [--rate KIB_PER_S]   (default port 8443; 0: any free port)
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${CANTALUZ_BUILD:-$ROOT/build/default}"
PORT="${1:-8443}"
shift || true

# CANTALUZ_NO_BUILD=1: the build is known to be complete (the tests run it so).
if [ -z "${CANTALUZ_NO_BUILD:-}" ]; then
  if [ ! -f "$BUILD/build.ninja" ]; then
    bash "$ROOT/tools/setup.sh" >&2
    (cd "$ROOT" && cmake --preset default >&2)
  fi
  cmake --build "$BUILD" --target content_server content >&2
fi

TLS="$BUILD/content-server-tls"
# One at a time: tests start several servers at once, and they share the certificate.
exec 9>"$BUILD/.content-server-tls.lock"
flock 9
if [ ! -f "$TLS/server.pem" ] || ! openssl x509 -checkend 86400 -noout -in "$TLS/server.pem" >/dev/null 2>&1; then
  mkdir -p "$TLS"
  (
    cd "$TLS"
    openssl req -x509 -newkey rsa:2048 -nodes -days 825 -subj "/CN=Cantaluz local CA" \
      -keyout ca.key -out ca.pem 2>/dev/null
    openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" -keyout server.key -out server.csr 2>/dev/null
    printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' > ext.cnf
    openssl x509 -req -days 825 -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -extfile ext.cnf \
      -out server.pem 2>/dev/null
    chmod 600 ca.key server.key
  )
fi
flock -u 9
exec 9>&-

# The videos lie beside the build's packaged assets (the content build puts them there).
ASSETS="$(sed -n 's/^CANTALUZ_ASSETS_DIR:[A-Z]*=//p' "$BUILD/CMakeCache.txt")"
SERVED="$(dirname "${ASSETS:-$BUILD/assets}")/content-server"
exec "$BUILD/content_server" --root "$SERVED" --cert "$TLS/server.pem" --key "$TLS/server.key" \
  --ca "$TLS/ca.pem" --port "$PORT" "$@"
