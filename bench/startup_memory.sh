#!/usr/bin/env bash
# Start-up, memory and idle CPU of the app in a real X window, beside the floor: a trivial SDL2
# program (bench/floor.c) that clears and draws one rectangle with SDL's software renderer and
# redraws on events only. Both run on a private X server (Xvfb, 1024 x 768 x 24, no GPU) that
# this script starts on a free display and stops; the app runs as a user runs it (its own
# renderer choice, its own sound fallback), in a 1024 x 768 window, with a temporary data folder.
# The two are interleaved (floor, app, floor, app...) for ROUNDS rounds and the table shows the
# medians, the ratio app / floor and the goal.
#
#   bench/startup_memory.sh             (after tools/test.sh, or a build of the default preset)
#   ROUNDS=3 IDLE_SECONDS=10 bench/startup_memory.sh
#   SMAPS_DIR=/tmp/smaps bench/startup_memory.sh   (also keeps the app's /proc/PID/smaps at each
#                                                   figure, to see which mappings grew)
#
# What each figure is and how it is measured:
# - exec to first non-blank frame: bench/xwatch takes the time just before it execs the program,
#   then reads twelve rows of the screen's pixels (XGetImage on the root window) about every
#   millisecond until one differs from the empty screen's black. So it is the whole way to a
#   picture on the screen: loading the libraries, opening the window, whatever the program does
#   before its first frame, and drawing and presenting it. (The app's first frame is its loading
#   screen.)
# - PSS: the process's proportional set size (Pss in /proc/PID/smaps_rollup): its resident memory,
#   with each page shared with other processes counted by its share. The app's is read on the main
#   screen once it is still; on the level menu (a tap on level 1); and back on the main screen
#   after visiting every section (karaoke, videos, stories, prayers, pictures: a tap on each
#   tile, then on the back button). The floor has one screen:
#   its one figure stands beside all three.
# - idle CPU: the process's user + system time (utime + stime in /proc/PID/stat, all threads)
#   over IDLE_SECONDS on a still screen, as a percentage of one core, on the main screen and on
#   the menu (the floor: its one screen). The clock tick is 10 ms, so over 15 s the figure moves
#   in steps of about 0.07 %.
# A screen counts as still when its picture has not changed for 0.7 s (bench/xwatch settle);
# taps are X pointer events (xdotool) at the buttons' design positions scaled to the window. A
# tap that changes nothing, a window that never paints, or a step that runs out of time fails
# that round with a message; the medians are of the rounds that passed.
set -uo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${BUILD:-$ROOT/build/default}"
APP="$BUILD/cantaluz"
FLOOR="$BUILD/bench/floor"
XWATCH="$BUILD/bench/xwatch"
ROUNDS="${ROUNDS:-7}"
IDLE_SECONDS="${IDLE_SECONDS:-15}"
WIDTH=1024 HEIGHT=768      # the X screen and both windows
STILL_MS=700               # no change for this long: the screen is still
STEP_TIMEOUT=20            # seconds for any one step (a start, a screen to settle)

die() { echo "startup_memory: $*" >&2; exit 1; }
[[ "$ROUNDS" =~ ^[1-9][0-9]?$ ]] || die "ROUNDS must be 1 to 99, not $ROUNDS"
[[ "$IDLE_SECONDS" =~ ^[1-9][0-9]{0,2}$ ]] || die "IDLE_SECONDS must be 1 to 999, not $IDLE_SECONDS"
for f in "$APP" "$FLOOR" "$XWATCH"; do
  [ -x "$f" ] || die "$f is missing: build first (tools/test.sh, or cmake --build --preset default)"
done
for c in Xvfb xdotool timeout awk; do
  command -v "$c" >/dev/null || die "$c is missing: run tools/setup.sh"
done

WORK="$(mktemp -d)"
LOG="$WORK/programs.log"   # what the programs and Xvfb print
XVFB_PID="" RUNNING_PID=""

alive() {  # a process that runs (a zombie that nobody reaped yet has ended)
  local state
  state="$(awk '{ sub(/.*\) /, ""); print $1 }' "/proc/$1/stat" 2>/dev/null)" || return 1
  [ -n "$state" ] && [ "$state" != Z ]
}
stop() {  # ends one process: SIGTERM, then SIGKILL after 5 s
  local pid="$1" i
  [ -n "$pid" ] || return 0
  kill -TERM "$pid" 2>/dev/null || return 0
  for ((i = 0; i < 50; i++)); do alive "$pid" || return 0; sleep 0.1; done
  echo "startup_memory: process $pid ignored SIGTERM for 5 s; killed" >&2
  kill -KILL "$pid" 2>/dev/null
  for ((i = 0; i < 20; i++)); do alive "$pid" || return 0; sleep 0.1; done
}
cleanup() {
  stop "$RUNNING_PID"
  stop "$XVFB_PID"
  if [ -n "${KEEP_LOG:-}" ]; then echo "startup_memory: the programs' output is in $LOG" >&2
  else rm -rf "$WORK"; fi
}
trap cleanup EXIT
trap 'echo "startup_memory: interrupted" >&2; exit 130' INT TERM

# ---- the X server, on a display it picks itself ------------------------------------------------
Xvfb -displayfd 3 -screen 0 "${WIDTH}x${HEIGHT}x24" -br -nolisten tcp -noreset 3>"$WORK/display" >>"$LOG" 2>&1 &
XVFB_PID=$!
for ((i = 0; i < 100; i++)); do
  [ -s "$WORK/display" ] && break
  alive "$XVFB_PID" || die "Xvfb did not start: $(tail -3 "$LOG")"
  sleep 0.1
done
[ -s "$WORK/display" ] || die "Xvfb gave no display number in 10 s"
DISPLAY=":$(head -1 "$WORK/display")"
export DISPLAY
timeout 10 "$XWATCH" blank 5 2>>"$LOG" || die "the X server on $DISPLAY does not show a blank screen"

# ---- measuring ---------------------------------------------------------------------------------
CLK_TCK="$(getconf CLK_TCK)"
pss_mib() {  # PID -> MiB (and, with SMAPS_DIR, a copy of its smaps named after the figure)
  [ -n "${SMAPS_DIR:-}" ] && [ -n "${SMAPS_NAME:-}" ] && mkdir -p "$SMAPS_DIR" &&
    cp "/proc/$1/smaps" "$SMAPS_DIR/round$r-$SMAPS_NAME.smaps" 2>/dev/null
  awk '/^Pss:/ { printf "%.1f", $2 / 1024; found = 1 } END { exit !found }' "/proc/$1/smaps_rollup" 2>/dev/null
}
cpu_ticks() {  # PID -> utime + stime in clock ticks (fields 14 and 15, counted after the name)
  awk '{ sub(/.*\) /, ""); print $12 + $13 }' "/proc/$1/stat" 2>/dev/null
}
idle_cpu() {  # PID SECONDS -> % of a core
  local pid="$1" a b t0 t1
  a="$(cpu_ticks "$pid")" && t0="$(date +%s%N)" || return 1
  sleep "$2"
  b="$(cpu_ticks "$pid")" && t1="$(date +%s%N)" || return 1
  awk -v a="$a" -v b="$b" -v hz="$CLK_TCK" -v t0="$t0" -v t1="$t1" \
    'BEGIN { printf "%.2f", 100 * (b - a) / hz / ((t1 - t0) / 1e9) }'
}
launch() {  # PROGRAM ARGS...: sets RUNNING_PID and LAUNCH_MS (not in a subshell: the cleanup needs the pid)
  local out status
  out="$(timeout $((STEP_TIMEOUT + 5)) "$XWATCH" launch "$STEP_TIMEOUT" "$@" 2>>"$LOG")"
  status=$?
  RUNNING_PID="$(sed -n 1p <<<"$out")"  # its first line comes at once, so a stuck watch still names it
  LAUNCH_MS="$(sed -n 2p <<<"$out")"
  [ "$status" -eq 1 ] && RUNNING_PID=""  # the watch stopped the program itself
  [ "$status" -eq 0 ] && [ -n "$LAUNCH_MS" ]
}
settle() {  # -> the still picture's hash; fails when it still changes after STEP_TIMEOUT s
  timeout $((STEP_TIMEOUT + 5)) "$XWATCH" settle "$STILL_MS" "$STEP_TIMEOUT" 2>>"$LOG"
}
# A tap at a point of the 1024 x 768 design view (origin bottom-left, y up), which the app
# draws letterboxed at the window's scale.
tap() {
  local x y
  read -r x y < <(awk -v x="$1" -v y="$2" -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
    s = w / 1024 < h / 768 ? w / 1024 : h / 768
    printf "%d %d\n", (w - 1024 * s) / 2 + x * s, (h - 768 * s) / 2 + (768 - y) * s }')
  timeout 5 xdotool mousemove "$x" "$y" sleep 0.05 click 1 >>"$LOG" 2>&1
}
# Taps at (X, Y) and waits for the screen to settle on a new picture; prints its hash. FROM is the
# hash of the picture before; WHAT names the button for the message.
tap_to() {
  local x="$1" y="$2" from="$3" what="$4" hash
  tap "$x" "$y" || { echo "the tap on $what failed (xdotool)" >&2; return 1; }
  hash="$(settle)"
  case $? in
    0) ;;
    3) echo "after the tap on $what the screen was still changing after ${STEP_TIMEOUT} s" >&2; return 1 ;;
    *) echo "the screen could not be read after the tap on $what" >&2; return 1 ;;
  esac
  [ "$hash" != "$from" ] || { echo "the tap on $what at design ($x, $y) changed nothing" >&2; return 1; }
  echo "$hash"
}
end_program() {
  stop "$RUNNING_PID"
  RUNNING_PID=""
  timeout 10 "$XWATCH" blank 5 2>>"$LOG" || echo "startup_memory: the screen did not clear after the program ended" >&2
}

# Where the buttons are (design coordinates): assets/scenes/Main.json (the level buttons),
# assets/widgets/TopBar.json (the back button: the bar at (512, 718), the button 450 to its
# left), and the menu's tiles as screens/MenuSceneController.cpp lays them out under "Tiles" at
# (512, 360) of assets/scenes/Menu.json: karaoke, videos in the top row, stories, prayers,
# pictures in the bottom one.
LEVEL1=(262 330)
BACK=(62 718)
TILES=("512 480 karaoke tile" "821 480 videos tile" "203 170 stories tile" "512 170 prayers tile" "821 170 pictures tile")

floor_round() {  # appends "MS PSS CPU" to $WORK/floor
  local pss cpu
  launch "$FLOOR" "${WIDTH}x${HEIGHT}" || { echo "the floor did not paint its window" >&2; return 1; }
  settle >/dev/null || { echo "the floor's window did not settle" >&2; return 1; }
  if ! pss="$(pss_mib "$RUNNING_PID")" || ! cpu="$(idle_cpu "$RUNNING_PID" "$IDLE_SECONDS")"; then
    echo "the floor ended early" >&2
    return 1
  fi
  echo "$LAUNCH_MS $pss $cpu" >>"$WORK/floor"
}
app_round() {  # appends "MS PSS_MAIN PSS_MENU PSS_ALL CPU_MAIN CPU_MENU" to $WORK/app
  local out main menu section pss_main pss_menu pss_all cpu_main cpu_menu t x y name
  rm -rf "$WORK/data" && mkdir -p "$WORK/data"
  launch "$APP" --window "${WIDTH}x${HEIGHT}" --data-dir "$WORK/data" ||
    { echo "the app did not paint its window (its last words: $(tail -2 "$LOG" | tr '\n' ' '))" >&2; return 1; }
  main="$(settle)" || { echo "the main screen did not settle" >&2; return 1; }
  if ! pss_main="$(SMAPS_NAME=main pss_mib "$RUNNING_PID")" || ! cpu_main="$(idle_cpu "$RUNNING_PID" "$IDLE_SECONDS")"; then
    echo "the app ended on the main screen" >&2
    return 1
  fi
  menu="$(tap_to "${LEVEL1[@]}" "$main" "the level 1 button")" || return 1
  if ! pss_menu="$(SMAPS_NAME=menu pss_mib "$RUNNING_PID")" || ! cpu_menu="$(idle_cpu "$RUNNING_PID" "$IDLE_SECONDS")"; then
    echo "the app ended on the menu" >&2
    return 1
  fi
  for t in "${TILES[@]}"; do
    read -r x y name <<<"$t"
    section="$(tap_to "$x" "$y" "$menu" "the $name")" || return 1
    out="$(tap_to "${BACK[@]}" "$section" "the back button after the $name")" || return 1
    [ "$out" = "$menu" ] || { echo "the back button after the $name did not lead back to the menu" >&2; return 1; }
  done
  out="$(tap_to "${BACK[@]}" "$menu" "the menu's back button")" || return 1
  [ "$out" = "$main" ] || { echo "the menu's back button did not lead back to the main screen" >&2; return 1; }
  pss_all="$(SMAPS_NAME=all pss_mib "$RUNNING_PID")" || { echo "the app ended" >&2; return 1; }
  echo "$LAUNCH_MS $pss_main $pss_menu $pss_all $cpu_main $cpu_menu" >>"$WORK/app"
}

echo "startup_memory: $ROUNDS rounds on $DISPLAY (${WIDTH}x${HEIGHT}), idle CPU over ${IDLE_SECONDS} s" >&2
: >"$WORK/floor" && : >"$WORK/app"
for ((r = 1; r <= ROUNDS; r++)); do
  f="failed" a="failed"
  floor_round && f="$(tail -1 "$WORK/floor")"
  end_program
  app_round && a="$(tail -1 "$WORK/app")"
  end_program
  echo "startup_memory: round $r/$ROUNDS: floor (ms MiB %) $f | app (ms MiB MiB MiB % %) $a" >&2
done
{ [ -s "$WORK/floor" ] && [ -s "$WORK/app" ]; } || die "no round passed: see the messages above (KEEP_LOG=1 keeps the programs' output)"

median() {  # FILE COLUMN
  awk -v c="$2" '{ print $c }' "$1" | sort -g | awk '{ v[NR] = $1 } END { printf "%s", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
F_MS="$(median "$WORK/floor" 1)" F_PSS="$(median "$WORK/floor" 2)" F_CPU="$(median "$WORK/floor" 3)"
row() {  # FIGURE FLOOR APP UNIT GOAL_RATIO|GOAL_PERCENT KIND
  awk -v name="$1" -v f="$2" -v a="$3" -v unit="$4" -v goal="$5" -v kind="$6" 'BEGIN {
    if (kind == "ratio") {
      ratio = f > 0 ? sprintf("%.1f x", a / f) : "-"
      met = f > 0 && a <= goal * f ? "yes" : "no"
      printf "| %s | %s %s | %s %s | %s | at most %s x | %s |\n", name, f, unit, a, unit, ratio, goal, met
    } else {
      met = a <= goal ? "yes" : "no"
      printf "| %s | %s %% | %s %% | - | at most %s %% of a core | %s |\n", name, f, a, goal, met
    }
  }'
}
echo
echo "Medians of $(wc -l <"$WORK/floor") floor and $(wc -l <"$WORK/app") app rounds (of $ROUNDS), Xvfb ${WIDTH}x${HEIGHT}, $(nproc) cores:"
echo
echo "| figure | floor | Cantaluz | ratio | goal | met |"
echo "|---|---|---|---|---|---|"
row "exec to first non-blank frame" "$F_MS" "$(median "$WORK/app" 1)" ms 1.5 ratio
row "PSS on the main screen" "$F_PSS" "$(median "$WORK/app" 2)" MiB 3 ratio
row "PSS on the menu" "$F_PSS" "$(median "$WORK/app" 3)" MiB 4 ratio
row "PSS back on the main screen after every section" "$F_PSS" "$(median "$WORK/app" 4)" MiB 4 ratio
row "idle CPU, main screen" "$F_CPU" "$(median "$WORK/app" 5)" "" 0.3 percent
row "idle CPU, menu" "$F_CPU" "$(median "$WORK/app" 6)" "" 0.3 percent
echo
awk '{ d = $4 - $2; print d }' "$WORK/app" | sort -g | awk '{ v[NR] = $1 } END {
  m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
  printf "Back on the main screen after every section: %+.1f MiB over its first figure (median; the goal: back to it).\n", m }'
