#!/usr/bin/env bash
# Builds the Debian package: a release build in build-deb with Debian's own compiler and linker
# flags (hardened), laid out as Debian's games, packed by cpack. Prints the .deb's path.
#   bash scripts/package.sh        (needs: scripts/setup.sh deb)
set -euo pipefail
cd "$(dirname "$0")/.."
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flags() { dpkg-buildflags --get "$1"; }
cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DKELVARO_TESTS=OFF -DKELVARO_GAMES_LAYOUT=ON \
  -DCMAKE_C_FLAGS="$(flags CFLAGS) $(flags CPPFLAGS)" -DCMAKE_CXX_FLAGS="$(flags CXXFLAGS) $(flags CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" >/dev/null
cmake --build build-deb -j"$(nproc 2>/dev/null || echo 2)" >&2
(cd build-deb && cpack -G DEB >&2)
ls "$PWD"/build-deb/kelvaro_*.deb
