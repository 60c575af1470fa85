# What the scripts that start servers, displays and the app share. Source it from bash:
#   source "$ROOT/tools/helpers.sh"
# Each helper that starts something in the background sets a variable to its pid; the caller's
# EXIT trap ends it with stop_process (a trap runs after the helper returns, so name the variable
# in the trap, not its value).

CANTALUZ_HELPERS_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# wait_for_output FILE [TRIES]: waits, a twentieth of a second a try (200 tries unless told),
# until FILE holds something; fails if it never does.
wait_for_output() {
  local file="$1" tries="${2:-200}"
  for _ in $(seq "$tries"); do
    [ -s "$file" ] && return 0
    sleep 0.05
  done
  [ -s "$file" ]
}

# stop_process [PID]: ends PID (if any, and if it still runs) and reaps it.
stop_process() {
  [ -n "${1:-}" ] || return 0
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# start_content_server OUT [content-server.sh options...]: the local content server
# (tools/content-server.sh) on a free port, in the background, with its first line in OUT;
# sets SERVER (its pid), BASE (its https address) and CA (the certificate to trust), or fails
# with a message when it does not start. CANTALUZ_BUILD names the build whose videos it serves.
start_content_server() {
  local out="$1"
  shift
  CANTALUZ_NO_BUILD=1 bash "$CANTALUZ_HELPERS_ROOT/tools/content-server.sh" 0 "$@" >"$out" &
  SERVER=$!
  if ! wait_for_output "$out" 400 || ! read -r BASE CA <"$out"; then
    echo "the content server did not start" >&2
    return 1
  fi
}

# start_display WORK: a private X server (Xvfb, 1280x1024) on a display number it picks itself,
# and the openbox window manager on it; exports DISPLAY and sets XVFB and WM (their pids). Their
# logs are WORK/xvfb.log and WORK/openbox.log. The window manager may take a moment to be ready:
# a caller that needs it waits (tests/realwindow/xping.cpp wm, or a short sleep).
start_display() {
  local work="$1"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  XVFB=$!
  if ! wait_for_output "$work/display"; then
    echo "Xvfb gave no display number: $(tail -3 "$work/xvfb.log")" >&2
    return 1
  fi
  export DISPLAY=":$(head -1 "$work/display")"
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  WM=$!
}

# open_level1_videos: the script driver's lines that go from the start to the videos screen of
# level 1 (the catalogue's first tiles in sight).
open_level1_videos() {
  cat <<'LINES'
wait 1
tap tag:Level1
wait 1.5
tap @MenuSceneController.containerMenuItems#1
wait 2.5
LINES
}
