#!/usr/bin/env bash
# tools/format.sh on a small repository of its own: the check passes (saying why) before the tree
# is marked formatted, then names exactly the files that differ; apply formats them, after which
# the check passes and nothing else changed.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir -p "$work/tools" "$work/engine"
cp "$source_dir/.clang-format" "$work/"
cp "$source_dir/tools/format.sh" "$work/tools/"
printf 'int twice(int x) { return 2 * x; }\n' >"$work/engine/Kept.cpp"
printf 'int  half( int x ){return x/2;}\n' >"$work/engine/Loose.cpp"
printf '#pragma once\nstruct   Point{int x;int y;};\n' >"$work/engine/Loose.h"
printf 'not C++ {  }\n' >"$work/notes.txt"
git -C "$work" init -q
git -C "$work" add -A

out=$(bash "$work/tools/format.sh" check) || fail "the check failed before the tree was marked formatted: $out"
grep -q "skipped" <<<"$out" || fail "the skipped check does not say so: $out"

touch "$work/.clang-format-applied"
if out=$(bash "$work/tools/format.sh" check); then fail "the check passed on unformatted files: $out"; fi
named=$(grep '^  ' <<<"$out" | sed 's/^ *//' | sort | tr '\n' ' ')
[ "$named" = "engine/Loose.cpp engine/Loose.h " ] || fail "the check named \"$named\": $out"

bash "$work/tools/format.sh" apply >/dev/null
out=$(bash "$work/tools/format.sh" check) || fail "the check failed after apply: $out"
[ "$(cat "$work/engine/Loose.cpp")" = "int half(int x) { return x / 2; }" ] || fail "apply wrote: $(cat "$work/engine/Loose.cpp")"
git -C "$work" diff --quiet -- engine/Kept.cpp notes.txt || fail "apply changed a file already in style, or one that is not C++"
echo "format check: as expected"
