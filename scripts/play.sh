#!/usr/bin/env bash
# Builds the game when it needs it and starts it in a window.
#   play.sh [desktop|console|portrait|wide] [--scale N]
# The layout defaults to the desktop. The game plays in a folder of its own under build/play/,
# whose media/ links to this checkout's files: the options and the saved game are written there,
# never into the checkout.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
layout=desktop
case "${1:-}" in
  desktop|console|portrait|wide) layout="$1"; shift ;;
  ""|-*) ;;
  *) echo "No layout '$1' (desktop, console, portrait, wide)" >&2; exit 1 ;;
esac
shared="$top/media"
[ "$layout" = desktop ] || shared="$top/media-sets/$layout"

# What a player needs, installed once; nothing is configured again once the build exists (the
# build itself notices changed build files), and only the game is built. When the program is
# newer than every source file, none of that runs: a second start goes straight to the game.
if [ ! -x build/kelvaro ] || [ -n "$(find src cmake CMakeLists.txt -newer build/kelvaro -print -quit)" ]; then
  bash scripts/setup.sh play
  [ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  [ -x build/kelvaro ] || echo "Building the game (the first time takes a few minutes)..."
  if ! log=$(cmake --build build --target kelvaro -j"$(nproc 2>/dev/null || echo 2)" 2>&1); then
    echo "$log" >&2
    echo "The build failed" >&2
    exit 1
  fi
  touch build/kelvaro # up to date now, even when nothing needed building
fi

game="build/play/$layout"
mkdir -p "$game/media"
for link in "$game/media"/*; do # links left behind by files that are gone
  [ -L "$link" ] && [ ! -e "$link" ] && rm -f "$link"
done
for file in "$shared"/*; do
  name=${file##*/}
  case "$name" in opt.tll|cont.tll|*.tmp) continue ;; esac
  [ -e "$game/media/$name" ] || ln -s "$file" "$game/media/$name"
done
cd "$game"
exec "$top/build/kelvaro" "$@"
