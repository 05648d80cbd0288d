#!/usr/bin/env bash
# The armhf lane: the game, tools and tests cross-built for 32-bit ARM with Debian's cross
# toolchain against an armhf sysroot unpacked into build-armhf-sysroot (nothing is installed into
# the system), and the whole suite run under user-mode emulation (qemu-arm). Window tests are
# left to the classic lane. See "Building for the console" in the README.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=$(nproc 2>/dev/null || echo 2)
root="$PWD/build-armhf-sysroot"
packages=libsdl1.2-dev,libsdl-image1.2-dev,libsdl-mixer1.2-dev,libsdl-gfx1.2-dev,libgtest-dev

# The mirror the system's own packages come from (deb822 or one-line sources), else Debian's.
mirror=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null |
         awk '/^URIs:/ { uri = $2 } /^Suites:/ && / bookworm( |$)/ { print uri; exit }')
[ -n "$mirror" ] || mirror=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
         sed 's/\[[^]]*\]//' | awk '$1 == "deb" && $3 == "bookworm" { print $2; exit }')
mirror=${mirror:-http://deb.debian.org/debian}

# The sysroot is made once and kept while it was made from the same packages.
stamp="$root/.kelvaro-sysroot"
if [ "$(cat "$stamp" 2>/dev/null)" != "bookworm $packages" ]; then
  rm -rf "$root"
  mmdebstrap --quiet --variant=extract --architectures=armhf --include="$packages" bookworm "$root" "$mirror"
  echo "bookworm $packages" > "$stamp"
fi

cmake -S . -B build-armhf -DCMAKE_TOOLCHAIN_FILE=cmake/armhf.cmake -DKELVARO_SYSROOT="$root" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-armhf -j"$jobs"
readelf -h build-armhf/kelvaro | grep -q 'Machine: *ARM$' || { echo "build-armhf/kelvaro is no ARM program"; exit 1; }
(cd build-armhf && ctest --output-on-failure -j"$jobs")
