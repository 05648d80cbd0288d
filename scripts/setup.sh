#!/usr/bin/env bash
# Installs the Debian packages Kelvaro needs. Safe to run twice.
#   setup.sh play       what building and playing the game needs
#   setup.sh [LANE...]  that and what testing needs (GoogleTest, sanitizers, the X server, ...),
#                       and with lane names (scripts/lanes/NAME.sh) also the packages listed in
#                       the lanes' scripts/lanes/NAME.packages
set -euo pipefail
cd "$(dirname "$0")/.."
play=(build-essential cmake pkg-config
      libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libsdl-gfx1.2-dev
      libjpeg-dev libpng-dev)
test=(libsdl2-2.0-0 dpkg-dev
      libgtest-dev googletest clang libclang-rt-14-dev time
      python3 python3-pil python3-numpy python3-scipy fonts-dejavu-core sox
      xvfb xdotool x11-apps imagemagick)
pkgs=("${play[@]}")
if [ "${1:-}" != play ]; then
  pkgs+=("${test[@]}")
  for lane in "$@"; do
    list="scripts/lanes/$lane.packages"
    [ -f "$list" ] || continue
    while read -r p; do
      case "$p" in ""|"#"*) ;; *) pkgs+=("$p") ;; esac
    done < "$list"
  done
fi
# One query for all of them, so that a start with nothing missing stays fast. Packages dpkg has
# never heard of are not listed at all: whatever is not listed as installed is missing.
declare -A installed=()
while read -r name status; do
  [ "$status" = installed ] && installed[${name%%:*}]=1
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${pkgs[@]}" 2>/dev/null || true)
missing=()
for p in "${pkgs[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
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
