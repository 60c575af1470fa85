#!/usr/bin/env bash
# The movie player on a Wayland desktop, where the app's window takes no child window: the film
# plays in mpv's own window, film after film. A headless weston of its own (runtime folder and
# socket made here, never the user's) serves as the desktop; then the player's test runs on it.
#
#   tests/realwindow/player_wayland.sh MOVIE_TESTS_PROGRAM
set -euo pipefail
program="$(realpath "$1")"
work="$(mktemp -d)"
weston=""
cleanup() {
  if [ -n "$weston" ]; then kill "$weston" 2>/dev/null || true; wait "$weston" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run"
unset DISPLAY
weston --backend=headless-backend.so --socket=cantaluz-test --idle-time=0 --width=1024 --height=768 >"$work/weston.log" 2>&1 &
weston=$!
for _ in $(seq 100); do [ -S "$work/run/cantaluz-test" ] && break; sleep 0.05; done
if [ ! -S "$work/run/cantaluz-test" ]; then
  echo "FAIL: weston did not start"; cat "$work/weston.log"; exit 1
fi
status=0
WAYLAND_DISPLAY=cantaluz-test "$program" --gtest_filter='MoviePlayerTest.WithoutAChildWindow*' >"$work/test.log" 2>&1 || status=$?
if [ "$status" -ne 0 ] || ! grep -q "\[  PASSED  \] 1 test" "$work/test.log" || grep -q "SKIPPED" "$work/test.log"; then
  echo "FAIL: the player on Wayland (status $status)"; cat "$work/test.log"; echo "--- weston:"; tail -20 "$work/weston.log"; exit 1
fi
echo "the player on Wayland: films in their own window, one after another"
