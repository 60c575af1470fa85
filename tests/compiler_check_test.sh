#!/usr/bin/env bash
# The build refuses the compilers known to build the app wrong, and says why and what to use.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# By name and version (the rule itself, as a script).
while read -r id version verdict; do
  out=$(cmake -DCANTALUZ_CHECK_ID="$id" -DCANTALUZ_CHECK_VERSION="$version" -P "$source_dir/cmake/CompilerCheck.cmake" 2>&1) && got=accepted || got=refused
  [ "$got" = "$verdict" ] || fail "$id $version: $got, not $verdict: $out"
  if [ "$got" = refused ] && ! grep -q "GCC 12 and older" <<<"$out"; then fail "$id $version: the message names no versions: $out"; fi
done <<'CASES'
GNU 12.2.0 refused
GNU 12.3.1 refused
GNU 11.4.0 refused
GNU 13.1.0 accepted
Clang 16.0.6 accepted
AppleClang 15.0.0 accepted
CASES

# A real configure stops at once, before any package is looked for.
configure() {  # configure <name> <compiler> <expected words>
  local out
  if out=$(cmake -S "$source_dir" -B "$work/$1" -G Ninja -DCMAKE_CXX_COMPILER="$2" 2>&1); then
    fail "$1: $2 was accepted"
  elif ! grep -q "$3" <<<"$out"; then
    fail "$1: the refusal does not say \"$3\": $out"
  fi
}
if command -v g++-12 >/dev/null; then
  configure gcc12 g++-12 "miscompiles C++20 coroutines"
else
  echo "g++-12 is not installed: the refusal by version is tested as a script only"
fi
# A compiler that builds no C++20 coroutine, whatever its version says: clang 16 held to C++17.
printf '#!/bin/sh\nexec clang++-16 "$@" -std=c++17\n' >"$work/cxx17"
chmod +x "$work/cxx17"
configure nocoroutines "$work/cxx17" "does not build C++20 coroutines"

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "compiler check: every case as expected"
