#!/usr/bin/env bash
# Installs what Cantaluz needs to build, test and run on Debian 12 (as root, or with sudo).
# Only missing packages are installed, so a second run is quick.
set -euo pipefail

PACKAGES=(
  clang-16 libclang-rt-16-dev clang-format-16 clang-tidy-16 cmake ninja-build pkg-config python3
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libvorbis-dev libpng-dev
  libcurl4-openssl-dev libmpv-dev nlohmann-json3-dev libgtest-dev libcpp-httplib-dev
  fonts-sil-andika librsvg2-bin espeak-ng sox libsox-fmt-all ffmpeg openssl
  xvfb openbox pulseaudio desktop-file-utils appstream dpkg-dev file xdotool libx11-dev
  nginx weston
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
# Another installer may hold the package lock for a while (a second build on the same machine).
APT=(apt-get -o DPkg::Lock::Timeout=900)
$SUDO "${APT[@]}" update -qq
# Debian's nginx starts a system web server on port 80 when it is installed; the tests run
# their own (tools/content-server.sh). While it installs, no service may start (policy-rc.d),
# and it stays off at boot.
NO_SERVICES=""
if [[ " ${missing[*]} " == *" nginx "* ]] && [ ! -e /usr/sbin/policy-rc.d ]; then
  NO_SERVICES=/usr/sbin/policy-rc.d
  printf '#!/bin/sh\n# tools/setup.sh: no service starts while it installs\nexit 101\n' | $SUDO tee "$NO_SERVICES" >/dev/null
  $SUDO chmod 755 "$NO_SERVICES"
  trap '$SUDO rm -f "$NO_SERVICES"' EXIT
fi
$SUDO "${APT[@]}" install -y -qq --no-install-recommends "${missing[@]}"
if [[ " ${missing[*]} " == *" nginx "* ]]; then
  if [ -d /run/systemd/system ]; then $SUDO systemctl disable --now nginx.service >/dev/null 2>&1 || true
  else $SUDO update-rc.d nginx disable >/dev/null 2>&1 || true
  fi
  # A system nginx started all the same (a policy of the machine's own) is stopped.
  if [ -s /run/nginx.pid ]; then $SUDO nginx -s quit >/dev/null 2>&1 || true; fi
fi
