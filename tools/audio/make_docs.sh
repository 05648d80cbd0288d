#!/bin/sh
# Renders the pictures of docs/audio/ (the first minute of each song as the game's mixer plays it,
# through SDL's disk audio driver, drawn by sox as a spectrogram) and the song table in
# docs/audio.md. With --check, compares instead and fails when anything differs.
#   tools/audio/make_docs.sh [--check]     (needs the built kelvaro_render_music and sox)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
render=${KELVARO_RENDER:-$root/build/tools/audio/kelvaro_render_music}
mode=write
[ "${1:-}" = "--check" ] && mode=check
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0

differs() {
  if ! cmp -s "$1" "$2"; then
    echo "$2 differs from what the tools make"
    status=1
  fi
}

for track in intro zo_gra zo_gra2 zo_gra3 zo_gra4 zo_gra5; do
  "$render" "$root/media/" "$track.mod" 60 "$tmp/$track.wav" 2>/dev/null
  sox "$tmp/$track.wav" -n remix - spectrogram -x 1000 -y 257 -z 90 \
    -t "$track.mod: the first minute" -c "mixed by the game (disk audio driver), both channels" \
    -o "$tmp/$track.png"
  if [ "$mode" = check ]; then
    differs "$tmp/$track.png" "$root/docs/audio/$track.png"
  else
    mkdir -p "$root/docs/audio"
    cp "$tmp/$track.png" "$root/docs/audio/$track.png"
  fi
done

# The table sits between two marker lines of docs/audio.md.
/usr/bin/python3 "$root/tools/audio/song_table.py" > "$tmp/table.md"
awk -v table="$tmp/table.md" '
  /^<!-- song table -->$/ { print; while ((getline line < table) > 0) print line; skip = 1; next }
  /^<!-- end of song table -->$/ { skip = 0 }
  !skip { print }' "$root/docs/audio.md" > "$tmp/audio.md"
if [ "$mode" = check ]; then
  differs "$tmp/audio.md" "$root/docs/audio.md"
else
  cp "$tmp/audio.md" "$root/docs/audio.md"
fi
exit $status
