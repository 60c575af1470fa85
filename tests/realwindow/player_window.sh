#!/usr/bin/env bash
# The movie player in a real X window (Xvfb with the openbox window manager), driven like a
# person would with xdotool: Level 1 -> Vídeos, then 20 films in a row, each left another way
# (Escape, Back, the close button, the film's end, F11 twice while it plays, a resize while it
# plays, the space bar's pause first). After each the app must still run and be back on the
# videos screen: the next tap on the tile's play button plays again (the panel that covers the
# grid while a film plays is gone).
#
#   [PLAYS=N] [FILM=FILE.mp4] [SHOT_AFTER=SECONDS] tests/realwindow/player_window.sh PROGRAM [SHOTS_DIR]
#
# With SHOTS_DIR, screenshots of the window go there: playing (SHOT_AFTER seconds into the
# first film, default 1), paused, captions on, full screen, resized, and after each way of
# leaving (tools/docs_screenshots.sh takes the playing one, of a film of the content build, for
# docs/). FILM is the film stored as the first tile's (default: a 4-second test film made here;
# a longer one only with PLAYS below 4: the fourth film is left by its end).
set -euo pipefail
program="$(realpath "$1")"
shots="${2:-}"
plays="${PLAYS:-20}"
film="${FILM:-}"
shotAfter="${SHOT_AFTER:-1}"
work="$(mktemp -d)"
source "$(dirname "$0")/../../tools/helpers.sh"
app="" WM="" XVFB=""
cleanup() {
  for pid in $app $WM $XVFB; do stop_process "$pid"; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  echo "--- the app's log:"; grep -v "ALSA\|pw.conf\|XDG_RUNTIME" "$work/app.log" | tail -30
  exit 1
}

# A 4-second film with a sound track and Spanish captions, as the content build makes them.
printf '1\n00:00:00,000 --> 00:00:04,000\nHola, amigos.\n' >"$work/captions.srt"
mkdir -p "$work/data"
if [ -n "$film" ]; then cp "$film" "$work/data/video1_1.mp4"; else
ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=size=1280x720:rate=25:duration=4" -f lavfi -i "sine=frequency=440:duration=4" \
  -i "$work/captions.srt" -map 0 -map 1 -map 2 -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -c:s mov_text \
  -metadata:s:s:0 language=spa "$work/data/video1_1.mp4"
fi

# A display of our own, with its window manager.
start_display "$work" || fail "Xvfb did not start"
sleep 0.5

SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$program" --window 1024x768 --data-dir "$work/data" >"$work/app.log" 2>&1 &
app=$!
window="$(timeout 20 xdotool search --sync --pid "$app" | head -1)" || fail "no window"
alive() { kill -0 "$app" 2>/dev/null || fail "the app ended ($1)"; }
count() { grep -c -- "$1" "$work/app.log" || true; }
# Waits until the log holds more than N lines with TEXT.
waitlog() {
  local text="$1" n="$2" what="$3"
  for _ in $(seq 200); do
    [ "$(count "$text")" -gt "$n" ] && return 0
    alive "$what"
    sleep 0.05
  done
  fail "no \"$text\" after $what"
}
# Clicks the design point (X, Y) (1024 x 768, origin at the bottom left) wherever the view lies
# in the window now: scaled to fit and centred, as the app letterboxes it.
tap() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  local scale x y
  scale="$(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN { s = w / 1024; if (h / 768 < s) s = h / 768; print s }')"
  x="$(awk -v w="$WIDTH" -v s="$scale" -v d="$1" 'BEGIN { printf "%d", (w - 1024 * s) / 2 + d * s }')"
  y="$(awk -v h="$HEIGHT" -v s="$scale" -v d="$2" 'BEGIN { printf "%d", (h - 768 * s) / 2 + (768 - d) * s }')"
  xdotool mousemove --window "$window" "$x" "$y" click 1
}
key() { xdotool key "$1"; }
shot() {
  [ -n "$shots" ] || return 0
  mkdir -p "$shots"
  ffmpeg -nostdin -v error -y -f x11grab -window_id "$window" -i "$DISPLAY" -frames:v 1 "$shots/$1.png"
}

sleep 2
tap 262 330   # Level 1
sleep 2
tap 821 480   # Vídeos
sleep 2.5
alive "opening the videos screen"
shot 00-videos

ways=(escape back close end f11 resize pause)
for i in $(seq 1 "$plays"); do
  way="${ways[$(( (i - 1) % ${#ways[@]} ))]}"
  played="$(count "Reproduce video en local")" ended="$(count "Fin del vídeo.")" closed="$(count "Salimos del video...")"
  paused="$(count "Vídeo en pausa.")" captions="$(count "Subtítulos a la vista.")"
  tap 225 550   # the first tile's play button
  waitlog "Reproduce video en local" "$played" "play $i: the videos screen did not take the tap"
  if [ "$i" -eq 1 ] && [ -n "$shots" ]; then
    xdotool mousemove 0 0   # the pointer off the window
    sleep "$shotAfter"
    shot 01-playing
  else
    sleep 1
  fi
  case "$way" in
    escape) key Escape ;;
    back) key XF86Back ;;
    close) tap 952 724 ;;
    end) ;;
    f11) key F11; sleep 1; [ "$i" -le 7 ] && shot 05-full-screen; key F11; sleep 1; key Escape ;;
    resize) xdotool windowsize "$window" 800 500; sleep 1; [ "$i" -le 7 ] && shot 06-resized
            tap 952 724; sleep 0.5; xdotool windowsize "$window" 1024 768 ;;
    pause) key space; sleep 0.5; [ "$i" -le 7 ] && shot 02-paused
           tap 812 44; sleep 0.5; [ "$i" -le 7 ] && shot 03-captions-on   # the caption button
           tap 812 44; key space; sleep 0.3; key Escape ;;
  esac
  waitlog "Fin del vídeo." "$ended" "play $i ($way): the film did not end"
  # Each way but the film's end goes through the panel's close button (its BackKey for the keys).
  if [ "$way" = end ]; then
    [ "$(count "Salimos del video...")" -eq "$closed" ] || fail "play $i: the film's end went through the close button"
  else
    [ "$(count "Salimos del video...")" -gt "$closed" ] || fail "play $i ($way): the film ended before it was left"
  fi
  if [ "$way" = pause ]; then
    [ "$(count "Vídeo en pausa.")" -gt "$paused" ] || fail "play $i: the space bar did not pause"
    [ "$(count "Subtítulos a la vista.")" -gt "$captions" ] || fail "play $i: the caption button did not take the tap"
  fi
  sleep 0.6
  alive "play $i ($way)"
  [ "$i" -le 7 ] && shot "1$i-after-$way"
  echo "play $i ($way): the app runs, back on the videos screen"
done
# The last one's way back is proven like the others': one more tap plays again.
played="$(count "Reproduce video en local")"
tap 225 550
waitlog "Reproduce video en local" "$played" "the last play: the videos screen did not take the tap"
key Escape
sleep 0.5
alive "the end"
grep -q "Error de X11" "$work/app.log" && echo "note: $(grep -c "Error de X11" "$work/app.log") X11 errors were logged and ignored"
echo "ok: $plays films played and left in a real window; the app ran throughout"
