#!/usr/bin/env bash
# The C++ sources in the house style (.clang-format, clang-format 16).
#
#   tools/format.sh check    fails naming every file that differs from its formatted self
#   tools/format.sh apply    formats every file in place
#
# The sources are the C++ files git tracks. The test command runs `check`; until the tree has been
# formatted once (the commit that adds .clang-format-applied), `check` says so and passes.
set -euo pipefail
cd "$(dirname "$0")/.."

CLANG_FORMAT=${CLANG_FORMAT:-clang-format-16}
mode=${1:-}
case "$mode" in
  check|apply) ;;
  *) echo "usage: tools/format.sh check|apply" >&2; exit 2 ;;
esac
if ! command -v "$CLANG_FORMAT" >/dev/null; then
  echo "format: $CLANG_FORMAT is missing (tools/setup.sh installs it)" >&2
  exit 1
fi
if [ "$mode" = check ] && [ ! -e .clang-format-applied ]; then
  echo "format: skipped, the tree is not formatted yet (no .clang-format-applied)"
  exit 0
fi

mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h' '*.cc' '*.hpp')
if [ "$mode" = apply ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" "$CLANG_FORMAT" -i --style=file
  echo "format: ${#files[@]} files formatted"
  exit 0
fi

# --dry-run -Werror names each file that would change (with the first place), one warning a line.
differ=$(printf '%s\0' "${files[@]}" |
  xargs -0 -n 50 -P "$(nproc)" "$CLANG_FORMAT" --dry-run --style=file --ferror-limit=1 2>&1 |
  sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u) || true
if [ -n "$differ" ]; then
  echo "format: these files are not in the house style (tools/format.sh apply formats them):"
  sed 's/^/  /' <<<"$differ"
  exit 1
fi
echo "format: ${#files[@]} files in the house style"
