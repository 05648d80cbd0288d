#!/usr/bin/env bash
# Regenerates every media file from the project's own generators, then copies the shared files
# (level file, effects, music) into each media set and checks the result.
set -euo pipefail
cd "$(dirname "$0")/.."
PY=/usr/bin/python3   # Debian's Python, which has PIL

# Level and audio generators, when present: every tools/levels/make_* and tools/audio/make_*.
for dir in tools/levels tools/audio; do
  [ -d "$dir" ] || continue
  for gen in "$dir"/make_*; do
    [ -f "$gen" ] || continue
    echo "== $gen"
    case "$gen" in
      *.py) "$PY" "$gen" ;;
      *.sh) bash "$gen" ;;
      *) [ -x "$gen" ] && "$gen" ;;
    esac
  done
done

echo "== pictures, sheets and fonts"
"$PY" tools/gfx/make_gfx.py
echo "== the desktop icons (dist/icons), drawn from the game's own pictures"
"$PY" tools/gfx/make_icon.py
echo "== picture packs"
"$PY" tools/media/pack.py
echo "== shared files into media-sets/"
"$PY" tools/media/sync_sets.py
echo "== font check"
"$PY" tools/media/check_fonts.py
if [ "${KELVARO_SKIP_DOCS:-0}" != 1 ]; then
  echo "== contact sheets and mock screens (docs/)"
  "$PY" tools/gfx/contact.py
  "$PY" tools/gfx/mockups.py
fi
