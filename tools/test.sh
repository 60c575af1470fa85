#!/usr/bin/env bash
# Installs what is missing, builds Cantaluz twice (optimised, and with AddressSanitizer +
# UndefinedBehaviorSanitizer) and runs every test in both builds; then a ThreadSanitizer build of
# the threaded parts runs their tests and the guided tour.
# The house rules come first: the style (tools/format.sh), then clang-tidy (tools/tidy.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
jobs=$(nproc)
echo "== format"
bash tools/format.sh check
for preset in default asan; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  if [ "$preset" = default ]; then
    echo "== tidy"
    bash tools/tidy.sh
  fi
  echo "== $preset tests"
  ctest --preset "$preset" -j "$jobs"
done
echo "== tsan build (the threaded parts)"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
echo "== tsan tests"
ctest --preset tsan -j "$jobs"

echo "== browser build and tests"
bash tools/web.sh test
