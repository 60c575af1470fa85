#!/usr/bin/env bash
# Checks the Debian package on a clean Debian 12: makes a minimal system with debootstrap in a
# folder, installs the package there with apt (which must bring every library it needs), and runs
# the installed app headless on its first two screens. Needs root and the package archive; takes
# a few minutes, so it is run by hand, not by the tests.
#
#   tools/clean_install_check.sh [DEB]   (default: build/default/cantaluz_*.deb, made if missing)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
DEB="${1:-}"
if [ -z "$DEB" ]; then
  (cd "$ROOT/build/default" && cpack -G DEB >/dev/null)
  DEB="$(ls "$ROOT"/build/default/cantaluz_*.deb | head -1)"
fi
command -v debootstrap >/dev/null || apt-get install -y -qq debootstrap >/dev/null
MIRROR="${MIRROR:-http://deb.debian.org/debian}"
SYS="$(mktemp -d)"
cleanup() { umount "$SYS/proc" 2>/dev/null || true; rm -rf "$SYS"; }
trap cleanup EXIT

echo "clean_install_check: a minimal Debian 12 in $SYS"
debootstrap --variant=minbase bookworm "$SYS" "$MIRROR" >"$SYS.log" 2>&1 || { tail "$SYS.log"; exit 1; }
mount -t proc proc "$SYS/proc"
cp /etc/resolv.conf "$SYS/etc/resolv.conf"
cp "$DEB" "$SYS/tmp/"
chroot "$SYS" bash -c "export DEBIAN_FRONTEND=noninteractive; apt-get update -qq && apt-get install -y -qq /tmp/$(basename "$DEB")" >/dev/null
mkdir -p "$SYS/tmp/run"
printf 'wait 1.5\nexpect scene Main\ntap tag:Level2\nwait 1.6\nexpect scene Menu\nscreenshot menu.png\n' >"$SYS/tmp/run/check.txt"
chroot "$SYS" bash -c "cd /tmp/run && cantaluz --version && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  cantaluz --headless --fixed-dt 0.016666 --script check.txt --data-dir /tmp/run/data"
echo "clean_install_check: $(basename "$DEB") installs on a clean Debian 12 and starts"
