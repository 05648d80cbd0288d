#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing Kelvaro need, and with lane
# names (scripts/lanes/NAME.sh) also those of the lanes' scripts/lanes/NAME.packages. Safe to run
# twice.   bash scripts/setup.sh [LANE...]
set -euo pipefail
cd "$(dirname "$0")/.."
pkgs=(build-essential cmake pkg-config
      libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libsdl-gfx1.2-dev
      libgtest-dev googletest clang libclang-rt-14-dev time
      python3 python3-pil fonts-dejavu-core sox
      xvfb xdotool x11-apps imagemagick)
for lane in "$@"; do
  list="scripts/lanes/$lane.packages"
  [ -f "$list" ] || continue
  while read -r p; do
    case "$p" in ""|"#"*) ;; *) pkgs+=("$p") ;; esac
  done < "$list"
done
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
