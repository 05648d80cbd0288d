#!/usr/bin/env bash
# Installs the game into a temporary prefix and plays it through the installed `kelvaro` command
# in a real window: the saves must land in the player's own folder, not in the shared media.
set -euo pipefail
build="$1"
source_dir="$2"
prefix=$(mktemp -d /tmp/kelvaro-prefix-XXXXXX)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/kelvaro"
test -f "$prefix/share/kelvaro/media-sets/desktop/gfx.pak"
test -f "$prefix/share/kelvaro/media-sets/console/config.tll"
test -f "$prefix/share/applications/org.kelvaro.Kelvaro.desktop"
test -f "$prefix/share/metainfo/org.kelvaro.Kelvaro.metainfo.xml"
test -f "$prefix/share/icons/hicolor/256x256/apps/org.kelvaro.Kelvaro.png"
"$prefix/bin/kelvaro" nowhere 2>/dev/null && { echo "an unknown layout was accepted"; exit 1; }
exec /usr/bin/python3 "$source_dir/tests/window/window_test.py" --installed "$prefix"
