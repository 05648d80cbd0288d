#!/usr/bin/env bash
# The browser lane: the media libraries compiled from Debian's source packages with emcc, the
# page built from the game's sources, served on 127.0.0.1 and played in headless chromium through
# real key events (tests/web/play.mjs): menu, new game, level 1 won with the level tool's
# solution, reload, Continue starts level 2, two steps there by mouse and touch. Screenshots go to
# build-web/shots.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=$(nproc 2>/dev/null || echo 2)

# The media libraries (kept from an earlier run when their recipe is unchanged); the script adds
# the deb-src entry apt-get source needs.
bash web/build_libs.sh

# The level tool, built for this machine in a folder of its own (the lane may run alone or beside
# another), gives the test its solution of level 1.
cmake -S . -B build-web/host -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-web/host -j"$jobs" --target leveltool
emcmake cmake -S . -B build-web/page -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-web/page -j"$jobs"

(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
node tests/web/play.mjs --site build-web/page/site --leveltool build-web/host/tools/leveltool/leveltool \
  --levels media/level.txt --shots build-web/shots
