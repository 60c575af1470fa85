#!/usr/bin/env bash
# A monkey in a real window: the app as a user runs it (its own main loop, SDL on X11, libmpv
# playing films inside the window), on a private Xvfb with a window manager (openbox), against the
# local content server, with a film of each level already stored in its data folder. Seeded random
# taps, double taps, holds, drags, Escape, F11 and window resizes go in through the X server
# (xdotool), after a first trip that plays a stored film. Every hundred events it checks that the
# app is alive, that its main loop still answers the window manager's ping (tests/realwindow/
# xping.cpp) within 10 s, and that it logged no error (nor a sanitizer report); at the end, that films
# were played, that SIGTERM ends it cleanly within 20 s, and that every stored video is whole (the
# very bytes the server holds).
#
#   tests/realwindow/monkey_window.sh APP [EVENTS] [SEED] [--xping PATH] [--rss-at "N N ..."] [--pace S]
#
# --rss-at prints the app's resident memory when the run reaches those event counts (and at its
# end), as a table; --pace sets the mean pause between events (default 0.02 s).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
APP="$1"
shift
EVENTS=3000 SEED=1 XPING="" RSS_AT="" PACE=0.02
positional=0
while [ $# -gt 0 ]; do
  case "$1" in
    --xping) XPING="$2"; shift 2 ;;
    --rss-at) RSS_AT="$2"; shift 2 ;;
    --pace) PACE="$2"; shift 2 ;;
    *) if [ $positional -eq 0 ]; then EVENTS="$1"; else SEED="$1"; fi
       positional=$((positional + 1)); shift ;;
  esac
done
APP="$(cd "$(dirname "$APP")" && pwd)/$(basename "$APP")"
BUILD="$(dirname "$APP")"
XPING="${XPING:-$BUILD/tests/xping}"
for c in Xvfb openbox xdotool python3 "$XPING"; do
  command -v "$c" >/dev/null || { echo "monkey_window: $c is missing (tools/setup.sh installs it)" >&2; exit 2; }
done

WORK="$(mktemp -d)"
source "$ROOT/tools/helpers.sh"
XVFB="" WM="" SERVER="" APP_PID=""
cleanup() {
  stop_process "$APP_PID"
  stop_process "$SERVER"
  stop_process "$WM"
  stop_process "$XVFB"
  if [ -n "${KEEP_WORK:-}" ]; then echo "monkey_window: kept $WORK" >&2; else rm -rf "$WORK"; fi
}
trap cleanup EXIT
fail() {
  echo "monkey_window: $*" >&2
  echo "--- the app's log (last lines):" >&2
  grep -v '^ALSA lib' "$WORK/app.log" 2>/dev/null | tail -20 >&2 || true
  echo "--- Xvfb ($DISPLAY):" >&2
  tail -5 "$WORK/xvfb.log" >&2 || true
  [ -z "${KEEP_LOG:-}" ] || cp "$WORK/app.log" "$KEEP_LOG"
  exit 1
}

# ---- the X server on a display it picks itself, and the window manager ----
start_display "$WORK" || fail "no X server"
"$XPING" wm 20 || fail "openbox did not start on $DISPLAY"

# ---- the content server, and a film of each level stored in the data folder ----
CANTALUZ_BUILD="$BUILD" start_content_server "$WORK/server" 2>"$WORK/server.log" ||
  fail "the content server did not start: $(tail -3 "$WORK/server.log")"
FILMS="$ROOT/build/content-server"
mkdir -p "$WORK/data"
python3 - "$ROOT/content/videos/videos.json" "$FILMS" "$WORK/data" >"$WORK/catalogue" <<'EOF'
import json, shutil, sys
catalogue, films, data = sys.argv[1:]
for level in json.load(open(catalogue))["levels"]:
    for i, v in enumerate(level["videos"]):
        print(v["file"] + ".mp4", films + v["path"])
        if i == 0:
            shutil.copyfile(films + v["path"], data + "/" + v["file"] + ".mp4")
EOF

# The browser the main screen opens: a recorder, never a real one.
mkdir -p "$WORK/bin" "$WORK/runtime"
chmod 700 "$WORK/runtime"
printf '#!/bin/sh\necho "$@" >>"%s/opened"\n' "$WORK" >"$WORK/bin/xdg-open"
chmod +x "$WORK/bin/xdg-open"

# ---- the app ----
PATH="$WORK/bin:$PATH" XDG_RUNTIME_DIR="$WORK/runtime" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" \
  SDL_VIDEODRIVER=x11 "$APP" --data-dir "$WORK/data" --content-server "$BASE" --ca-file "$CA" \
  --connectivity-url "$BASE/" >"$WORK/app.out" 2>"$WORK/app.log" &
APP_PID=$!
WINDOW=""
for _ in $(seq 300); do
  WINDOW="$(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | head -1 || true)"
  [ -n "$WINDOW" ] && break
  kill -0 "$APP_PID" 2>/dev/null || fail "the app ended before its window showed"
  sleep 0.1
done
[ -n "$WINDOW" ] || fail "no window of the app showed in 30 s"
xdotool windowmove "$WINDOW" 0 0 windowactivate --sync "$WINDOW" 2>/dev/null || true
sleep 1

# The events, in chunks of a hundred: xdotool arguments, one chunk a line.
python3 - "$EVENTS" "$SEED" "$WINDOW" "$PACE" >"$WORK/events" <<'EOF'
import random, sys
events, seed, window, pace = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], float(sys.argv[4])
r = random.Random(seed)
def at():
    return ["mousemove", "--window", window, str(r.randrange(0, 1024)), str(r.randrange(0, 768))]
def pause(scale=1.0):
    return ["sleep", "%.3f" % (r.uniform(0.5, 1.5) * pace * scale)]
# First a trip a child makes: level 1, the videos, the stored film played; a finger held on the
# film, then Escape (once the player's own window dragging began there, and ending the film then
# broke the app's X connection: the app was gone); the film again, and back.
trip = ["mousemove", "--window", window, "262", "455", "click", "1", "sleep", "2.5",
        "mousemove", "--window", window, "820", "270", "click", "1", "sleep", "3",
        "mousemove", "--window", window, "228", "236", "click", "1", "sleep", "2",
        "mousemove", "--window", window, "805", "603", "mousedown", "1", "sleep", "0.3", "mouseup", "1",
        "sleep", "0.3", "key", "Escape", "sleep", "1",
        "mousemove", "--window", window, "228", "236", "click", "1", "sleep", "1.5",
        "key", "Escape", "sleep", "1"]
chunk, done = list(trip), 0
for n in range(events):
    kind = r.randrange(100)
    if kind < 52:  # (xdotool's click waits 100 ms after it)
        chunk += at() + ["mousedown", "1", "mouseup", "1"]
    elif kind < 62:
        chunk += at() + ["click", "--repeat", "2", "--delay", str(r.randrange(30, 120)), "1"]
    elif kind < 68:
        chunk += at() + ["mousedown", "1", "sleep", "%.2f" % r.uniform(0.1, 0.4), "mouseup", "1"]
    elif kind < 86:
        chunk += at() + ["mousedown", "1"]
        for _ in range(r.randrange(2, 6)):
            chunk += ["mousemove_relative", "--", str(r.randrange(-150, 151)), str(r.randrange(-150, 151)), "sleep", "0.01"]
        chunk += ["mouseup", "1"]
    elif kind < 97:
        chunk += ["key", "Escape"]
    elif kind < 98:
        chunk += ["key", "F11"]
    else:
        chunk += ["windowsize", window, str(r.randrange(480, 1025)), str(r.randrange(360, 769))]
        if r.randrange(2):
            chunk += ["sleep", "0.2", "windowsize", window, "1024", "768"]
    chunk += pause()
    if (n + 1) % 100 == 0 or n + 1 == events:
        print("\t".join(chunk))
        chunk = []
EOF

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$APP_PID/status" 2>/dev/null || echo 0; }
check() {
  kill -0 "$APP_PID" 2>/dev/null || { wait "$APP_PID" && status=0 || status=$?; fail "the app ended (status $status) after $1 events"; }
  "$XPING" ping "$WINDOW" 10 >/dev/null || fail "the app's main loop did not answer in 10 s after $1 events (stuck)"
  if grep -E -m1 '^ERROR: |runtime error:|AddressSanitizer|LeakSanitizer' "$WORK/app.log" >"$WORK/error"; then
    fail "an error was logged after $1 events: $(cat "$WORK/error")"
  fi
}

[ -z "$RSS_AT" ] || printf '| events | resident memory (MB) |\n|---:|---:|\n'
start=$(date +%s.%N)
done=0
while IFS= read -r line; do
  IFS=$'\t' read -r -a args <<<"$line"
  xdotool "${args[@]}" 2>>"$WORK/xdotool.log" || true
  done=$((done + 100 > EVENTS ? EVENTS : done + 100))
  check "$done"
  for n in $RSS_AT; do
    [ "$n" -gt $((done - 100)) ] && [ "$n" -le "$done" ] && awk -v n="$n" -v kb="$(rss_kb)" 'BEGIN { printf "| %d | %.1f |\n", n, kb / 1024 }'
  done
done <"$WORK/events"
end=$(date +%s.%N)
[ -z "$RSS_AT" ] || awk -v n="$EVENTS" -v kb="$(rss_kb)" 'BEGIN { printf "| %d (end) | %.1f |\n", n, kb / 1024 }'

played=$(grep -c 'Reproducir vídeo: ' "$WORK/app.log" || true)
stored=$(grep -c 'Reproducir vídeo: file://' "$WORK/app.log" || true)
ended=$(grep -c 'Fin del vídeo\.' "$WORK/app.log" || true)
[ "$stored" -ge 1 ] || fail "no stored film was played"

# SIGTERM ends the app cleanly (a film still playing included).
kill -TERM "$APP_PID"
for _ in $(seq 200); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$APP_PID" 2>/dev/null && fail "the app did not end within 20 s of SIGTERM"
wait "$APP_PID" && status=0 || status=$?
APP_PID=""
[ "$status" -eq 0 ] || fail "the app ended with status $status on SIGTERM"
if grep -E -m1 '^ERROR: |runtime error:|AddressSanitizer|LeakSanitizer' "$WORK/app.log" >"$WORK/error"; then
  fail "an error was logged: $(cat "$WORK/error")"
fi

# Every stored video holds the very bytes of the server's.
whole=0
for f in "$WORK/data"/*.mp4; do
  [ -e "$f" ] || continue
  source="$(awk -v n="$(basename "$f")" '$1 == n { print $2; exit }' "$WORK/catalogue")"
  [ -n "$source" ] || fail "$(basename "$f") is in the data folder but not in the catalogue"
  cmp -s "$f" "$source" || fail "the stored $(basename "$f") differs from the server's file"
  whole=$((whole + 1))
done
opened=$(wc -l <"$WORK/opened" 2>/dev/null || echo 0)
awk -v n="$EVENTS" -v s="$SEED" -v a="$start" -v b="$end" -v p="$played" -v st="$stored" -v e="$ended" -v w="$whole" -v o="$opened" \
  'BEGIN { printf "monkey_window %d: %d events in %.0f s, %d films played (%d stored ones), %d ended, %d stored videos whole, %d pages opened\n", s, n, b - a, p, st, e, w, o }'
