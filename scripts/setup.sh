#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing Kelvaro need. Safe to run twice.
set -euo pipefail
pkgs=(build-essential cmake pkg-config
      libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libsdl-gfx1.2-dev
      libgtest-dev googletest clang libclang-rt-14-dev time
      python3 python3-pil python3-numpy python3-scipy fonts-dejavu-core sox
      xvfb xdotool x11-apps imagemagick)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  # Another install may hold the package lock for a while: wait for it rather than fail.
  apt=(apt-get -o DPkg::Lock::Timeout=900)
  $sudo_cmd "${apt[@]}" update -qq
  $sudo_cmd "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi
