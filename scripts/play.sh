#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in a window. An optional argument names
# another layout: console, portrait or wide (default: the desktop set in media/).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc 2>/dev/null || echo 2)"
set_name="${1:-desktop}"
# The game reads media/ below the folder it is started from.
if [ "$set_name" != "desktop" ]; then
  [ -d "media-sets/$set_name" ] || { echo "No media set '$set_name' (console, portrait, wide)" >&2; exit 1; }
  mkdir -p ".play/$set_name"
  ln -sfn "../../media-sets/$set_name" ".play/$set_name/media"
  cd ".play/$set_name"
fi
exec "$top/build/kelvaro"
