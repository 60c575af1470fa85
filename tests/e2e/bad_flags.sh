#!/usr/bin/env bash
# Bad flags and bad script lines are a one-line error with exit status 2; SIGTERM and SIGINT end
# a headless run.
# Usage: bad_flags.sh CANTALUZ
set -u
app=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

expect2() {  # expect2 NAME TEXT ARGS...: exit status 2 and one line holding TEXT
  local name=$1 text=$2; shift 2
  "$app" "$@" > "$work/out" 2>&1; code=$?
  out=$(grep -v '^INFO' "$work/out")
  if [ $code -ne 2 ]; then echo "$name: exit status $code, expected 2"; status=1; fi
  if ! grep -qF -- "$text" <<<"$out"; then echo "$name: no \"$text\" in: $out"; status=1; fi
  if [ "$(wc -l <<<"$out")" -ne 1 ]; then echo "$name: more than one line: $out"; status=1; fi
}

expect2 "nan frame time" "--fixed-dt needs seconds between 0.001 and 1, not nan" --headless --fixed-dt nan --script /dev/null
expect2 "tiny frame time" "not 1e-300" --headless --fixed-dt 1e-300 --script /dev/null
expect2 "window junk" "--window needs WIDTHxHEIGHT" --headless --window 800x600junk --script /dev/null
expect2 "unknown option" "unknown option --colour" --colour
expect2 "missing assets" "/nowhere holds no packaged assets" --headless --assets /nowhere --script /dev/null
expect2 "script is a folder" "cannot read the script $work" --headless --script "$work"
for line in "frames 1e10" "wait 1e30" "drag Title 1 1 1e30" "wait soon" "jump Title"; do
  printf '%s\n' "$line" > "$work/script.txt"
  expect2 "script line $line" "script.txt:1:" --headless --fixed-dt 0.016666 --script "$work/script.txt"
done

# --help lists every option the program takes, with its default; --version says the version.
help=$("$app" --help); code=$?
if [ $code -ne 0 ]; then echo "--help: exit status $code"; status=1; fi
for option in --headless --fixed-dt --script --data-dir --assets --window --fullscreen --content-server \
              --connectivity-url --ca-file --real-audio --real-browser --help --version; do
  grep -q -- "^  $option" <<<"$help" || { echo "--help does not list $option"; status=1; }
done
grep -q -- "--window WxH .*(default 1024x768)" <<<"$help" || { echo "--help gives no default for --window"; status=1; }
"$app" --version | grep -qx "cantaluz [0-9][0-9.]*" || { echo "--version: $("$app" --version)"; status=1; }

for signal in TERM INT; do
  printf 'wait 86400\n' > "$work/long.txt"
  "$app" --headless --fixed-dt 0.016666 --script "$work/long.txt" > "$work/out.txt" 2>&1 &
  pid=$!
  sleep 1
  kill -$signal $pid
  for _ in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  if kill -0 $pid 2>/dev/null; then echo "SIG$signal: the run goes on"; kill -9 $pid; status=1; fi
  wait $pid; code=$?
  if [ $code -ne 1 ] || ! grep -q "stopped by a signal" "$work/out.txt"; then
    echo "SIG$signal: exit status $code: $(grep -v INFO "$work/out.txt")"; status=1
  fi
done

[ $status -eq 0 ] && echo "bad flags and script lines are refused; signals end a run"
exit $status
