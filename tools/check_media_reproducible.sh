#!/usr/bin/env bash
# Regenerates the pictures, fonts and packs of every media set into a scratch tree and compares
# them byte for byte with the committed files. Exit status 1 names every file that differs.
set -euo pipefail
cd "$(dirname "$0")/.."
PY=/usr/bin/python3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export KELVARO_MEDIA_ROOT="$scratch"
"$PY" tools/gfx/make_gfx.py >/dev/null
"$PY" tools/media/pack.py >/dev/null
status=0
count=0
for made in $(cd "$scratch" && find media media-sets -type f | sort); do
  count=$((count + 1))
  if ! cmp -s "$scratch/$made" "$made"; then
    echo "differs: $made"
    status=1
  fi
done
[ $status -eq 0 ] && echo "reproducible: $count generated files match the committed ones"
exit $status
