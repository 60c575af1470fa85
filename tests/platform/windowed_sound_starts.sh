#!/usr/bin/env bash
# Windowed starts that each play a clip: the app opens a real window on a private Xvfb (with a
# window manager) and a real sound stream on a private PulseAudio with a null sink, taps a
# button as soon as the main screen shows and checks that its click sound was started, which it
# is only when the clip loaded. Once in about twenty such starts every clip used to fail to load
# for the whole run ("no se puede leer"): SDL's processor check, raced by the first screen's
# picture threads, left it without audio converters.
#
#   windowed_sound_starts.sh CANTALUZ [STARTS] [AT_ONCE]
set -euo pipefail
APP="$1"
STARTS="${2:-200}"
AT_ONCE="${3:-8}"
WORK="$(mktemp -d)"
source "$(dirname "$0")/../../tools/helpers.sh"
pids=()
cleanup() {
  for pid in "${pids[@]}" ${XVFB:-} ${WM:-}; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "windowed_sound_starts: $*" >&2; exit 1; }
for tool in Xvfb openbox pulseaudio pactl; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup.sh installs it)"
done

# A free display, chosen by Xvfb itself, with its window manager.
XVFB="" WM=""
start_display "$WORK" || fail "Xvfb did not start"
pids+=("$XVFB" "$WM")

# A sound server of its own, reached through its own runtime folder, playing into a null sink.
export XDG_RUNTIME_DIR="$WORK/run" HOME="$WORK/home"
mkdir -p "$XDG_RUNTIME_DIR" "$HOME"
chmod 700 "$XDG_RUNTIME_DIR"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-target=stderr \
  --load="module-null-sink sink_name=cantaluz_null" --load=module-native-protocol-unix \
  2>"$WORK/pulseaudio.log" &
pids+=($!)
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.05; done
pactl info >/dev/null 2>&1 || fail "pulseaudio did not start: $(tail -3 "$WORK/pulseaudio.log")"
unset SDL_AUDIODRIVER SDL_VIDEODRIVER

cat >"$WORK/play.txt" <<'EOF'
wait 0.6
expect scene Main
mark
tap Info
frames 1
expect played-sound "Audios/pop" 1
expect no-log "No hay dispositivo de sonido; la app sigue sin sonido."
quit
EOF

export APP WORK
# One start: its log is kept only when it fails.
one_start() {
  if ! timeout 60 "$APP" --window 640x480 --fixed-dt 0.016666 --script "$WORK/play.txt" \
       --data-dir "$WORK/data$1" >"$WORK/start$1.log" 2>&1; then
    mv "$WORK/start$1.log" "$WORK/failed$1"
  fi
  rm -rf "$WORK/data$1" "$WORK/start$1.log"
}
export -f one_start
seq 1 "$STARTS" | xargs -P "$AT_ONCE" -I{} bash -c 'one_start {}'

failed=$(find "$WORK" -maxdepth 1 -name 'failed*' | wc -l)
if [ "$failed" -gt 0 ]; then
  head -12 "$(find "$WORK" -maxdepth 1 -name 'failed*' | head -1)" >&2
  fail "$failed of $STARTS windowed starts played no clip"
fi
echo "windowed_sound_starts: all $STARTS windowed starts played their clip"
