#!/usr/bin/env bash
# Records the shipped replays again after a deliberate change of pictures, levels or behaviour:
# the scripts are written anew, then played and checked once on the classic SDL 1.2 and once on
# sdl12-compat (unpacked by scripts/lanes/compat.sh's way into the build), so that each replay
# holds the screens of both libraries. Needs a plain build in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$PWD/build/sdl12-compat
if [ ! -f "$(find "$root/tree" -name 'libSDL-1.2.so.0' 2>/dev/null | head -1)" ]; then
  mkdir -p "$root/debs"
  (cd "$root/debs" && apt-get -o APT::Sandbox::User=root -qq download libsdl1.2-compat)
  dpkg-deb -x "$root"/debs/libsdl1.2-compat_*.deb "$root/tree"
fi
compat=$(dirname "$(find "$root/tree" -name 'libSDL-1.2.so.0' | head -1)")
python3 tests/replays/make_scripts.py "$work" build/tools/leveltool/leveltool
for script in "$work"/*.replay; do
  name=$(basename "$script")
  build/tests/kelvaro_replay record "$script" "$work/classic-$name"
  LD_LIBRARY_PATH=$compat build/tests/kelvaro_replay record "$work/classic-$name" "tests/replays/$name"
done
# One process per replay, as the suite plays them.
for replay in tests/replays/*.replay; do
  build/tests/kelvaro_replay verify "$replay"
  LD_LIBRARY_PATH=$compat build/tests/kelvaro_replay verify "$replay"
done
