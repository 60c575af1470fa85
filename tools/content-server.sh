#!/usr/bin/env bash
# The local content server: nginx (Debian's) serving the content build's videos over HTTPS on
# 127.0.0.1, as a publisher's host serves them (packaging/nginx/cantaluz-videos.conf): range
# requests, the videos' MIME type, ETag and Last-Modified (resumed downloads need them), no
# listing, no dotfiles, no symbolic links. Builds what is missing, makes a certificate authority
# and a certificate for 127.0.0.1 on first use (kept in the build tree, never committed), then
# prints one line "BASE_URL CA_FILE" once it answers, and serves until stopped (nginx runs in the
# foreground and ends with this script; its files live in the build tree, never in /var).
#
#   tools/content-server.sh [PORT] [--rate KIB_PER_S] [--root DIR]
#
# PORT: default 8443; 0: a free port. --rate: every answer at most that many KiB per second (to
# watch a download rise, as on a phone). --root: serve DIR instead of build/content-server/.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${CANTALUZ_BUILD:-$ROOT/build/default}"
PORT=8443
RATE=0
SERVED=""
if [ $# -gt 0 ] && [[ "$1" != --* ]]; then PORT="$1"; shift; fi
while [ $# -gt 0 ]; do
  case "$1" in
    --rate) RATE="${2:?--rate needs KiB per second}"; shift 2 ;;
    --root) SERVED="${2:?--root needs a folder}"; shift 2 ;;
    *) echo "content-server.sh: unknown argument $1 (usage: content-server.sh [PORT] [--rate KIB_PER_S] [--root DIR])" >&2; exit 2 ;;
  esac
done
[[ "$PORT" =~ ^[0-9]+$ ]] && [ "$PORT" -le 65535 ] || { echo "content-server.sh: PORT must be 0 to 65535, not $PORT" >&2; exit 2; }
[[ "$RATE" =~ ^[0-9]+$ ]] || { echo "content-server.sh: --rate needs a whole number of KiB per second, not $RATE" >&2; exit 2; }

# CANTALUZ_NO_BUILD=1: the build is known to be complete (the tests run it so).
if [ -z "${CANTALUZ_NO_BUILD:-}" ]; then
  if [ ! -f "$BUILD/build.ninja" ]; then
    bash "$ROOT/tools/setup.sh" >&2
    (cd "$ROOT" && cmake --preset default >&2)
  fi
  cmake --build "$BUILD" --target content >&2
fi
NGINX="$(command -v nginx || echo /usr/sbin/nginx)"
[ -x "$NGINX" ] || { echo "content-server.sh: nginx is not installed (bash tools/setup.sh installs it)" >&2; exit 1; }

TLS="$BUILD/content-server-tls"
mkdir -p "$BUILD"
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

if [ -z "$SERVED" ]; then
  # The videos lie beside the build's packaged assets (the content build puts them there).
  ASSETS="$(sed -n 's/^CANTALUZ_ASSETS_DIR:[A-Z]*=//p' "$BUILD/CMakeCache.txt" 2>/dev/null || true)"
  SERVED="$(dirname "${ASSETS:-$BUILD/assets}")/content-server"
fi
[ -d "$SERVED" ] || { echo "content-server.sh: no folder $SERVED to serve" >&2; exit 1; }
SERVED="$(cd "$SERVED" && pwd -P)"

# The paths go into nginx's configuration and a sed script: a character either would read as
# syntax (a variable, the end of a directive, a block) is refused rather than quoted.
for path in "$SERVED" "$BUILD" "$ROOT"; do
  if [[ "$path" =~ [^][:alnum:]/._+@,=~%-] ]]; then
    echo "content-server.sh: $path holds a character nginx's configuration would misread (use letters, digits and ./_+-@,=~%)" >&2
    exit 2
  fi
done

# nginx's own files: one folder per server (several run at once), removed when it ends; those of
# servers killed outright are removed by the next one.
RUNS="$BUILD/content-server-run"
mkdir -p "$RUNS"
for old in "$RUNS"/*; do
  [ -d "$old" ] && ! kill -0 "${old##*/}" 2>/dev/null && rm -rf "$old"
done
RUN="$RUNS/$$"
rm -rf "$RUN"
mkdir -p "$RUN/temp"
NGINX_PID=""
stop() {
  [ -n "$NGINX_PID" ] && kill -TERM "$NGINX_PID" 2>/dev/null && wait "$NGINX_PID" 2>/dev/null
  rm -rf "$RUN"
}
trap stop EXIT
trap 'exit 0' TERM INT HUP

# As root, nginx's workers take the served folder's owner: they read what its owner reads.
USER_LINE=""
if [ "$(id -u)" -eq 0 ]; then USER_LINE="user $(stat -c '%U %G' "$SERVED");"; fi
LIMIT=""
if [ "$RATE" -gt 0 ]; then LIMIT="limit_rate ${RATE}k;"; fi

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# The publisher's site (packaging/nginx/cantaluz-videos.conf), moved to 127.0.0.1, this build's
# certificate and folder, and this run's files.
site() {  # site PORT
  sed -e "/listen \[::\]:443 ssl;/d" \
      -e "s|listen 443 ssl;|listen 127.0.0.1:$1 ssl;|" \
      -e "s|server_name videos.example.org;|server_name 127.0.0.1 localhost;|" \
      -e "s|ssl_certificate /etc/letsencrypt/.*;|ssl_certificate $TLS/server.pem;|" \
      -e "s|ssl_certificate_key /etc/letsencrypt/.*;|ssl_certificate_key $TLS/server.key;|" \
      -e "s|root /srv/cantaluz/videos;|root $SERVED;|" \
      -e "s|access_log /var/log/nginx/.*;|access_log off;|" \
      -e "s|error_log /var/log/nginx/.*;|error_log $RUN/error.log warn;|" \
      "$ROOT/packaging/nginx/cantaluz-videos.conf"
}

start() {  # start PORT: nginx on PORT, answering; fails when it could not listen
  local port=$1
  site "$port" >"$RUN/site.conf"
  local line
  for line in "listen 127.0.0.1:$port ssl;" "server_name 127.0.0.1 localhost;" "ssl_certificate $TLS/server.pem;" \
              "ssl_certificate_key $TLS/server.key;" "root $SERVED;" "access_log off;" "error_log $RUN/error.log warn;"; do
    if ! grep -qF -- "$line" "$RUN/site.conf" || grep -v '^ *#' "$RUN/site.conf" | grep -qE 'listen (\[::\]:)?443 |/etc/letsencrypt|/var/log'; then
      echo "content-server.sh: packaging/nginx/cantaluz-videos.conf changed the lines it rewrites (\"$line\")" >&2
      exit 1
    fi
  done
  cat >"$RUN/nginx.conf" <<EOF
# Written by tools/content-server.sh for one run.
daemon off;
$USER_LINE
worker_processes 2;
pid $RUN/nginx.pid;
error_log $RUN/error.log warn;
events { worker_connections 1024; }
http {
  client_body_temp_path $RUN/temp/body;
  proxy_temp_path $RUN/temp/proxy;
  fastcgi_temp_path $RUN/temp/fastcgi;
  uwsgi_temp_path $RUN/temp/uwsgi;
  scgi_temp_path $RUN/temp/scgi;
  $LIMIT
  include $RUN/site.conf;
}
EOF
  setpriv --pdeathsig TERM "$NGINX" -p "$RUN" -e "$RUN/error.log" -c "$RUN/nginx.conf" &
  NGINX_PID=$!
  for _ in $(seq 200); do
    if ! kill -0 "$NGINX_PID" 2>/dev/null; then
      wait "$NGINX_PID" 2>/dev/null || true
      NGINX_PID=""
      return 1
    fi
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then return 0; fi
    sleep 0.05
  done
  return 1
}

if [ "$PORT" -eq 0 ]; then
  # A free port, asked for again when another program takes it between the asking and the listening.
  for _ in 1 2 3 4 5; do
    PORT="$(free_port)"
    start "$PORT" && break
    PORT=0
  done
else
  start "$PORT" || PORT=0
fi
if [ "$PORT" -eq 0 ]; then
  echo "content-server.sh: nginx did not start: $(tail -n 3 "$RUN/error.log" 2>/dev/null)" >&2
  exit 1
fi
echo "https://127.0.0.1:$PORT $TLS/ca.pem"
wait "$NGINX_PID" || true
