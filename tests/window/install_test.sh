#!/usr/bin/env bash
# Installs the game into a temporary prefix and plays it through the installed `kelvaro` command
# in a real window: the saves must land in the player's own folder, not in the shared media. The
# installed program is stripped, a machine without GoogleTest can still configure the game, and
# the uninstall leaves nothing behind, not even empty folders.
set -euo pipefail
build="$1"
source_dir="$2"
prefix=$(mktemp -d /tmp/kelvaro-prefix-XXXXXX)
scratch=$(mktemp -d /tmp/kelvaro-nogtest-XXXXXX)
trap 'rm -rf "$prefix" "$scratch"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/kelvaro"
test -f "$prefix/share/kelvaro/media-sets/desktop/gfx.pak"
test -f "$prefix/share/kelvaro/media-sets/console/config.tll"
test -f "$prefix/share/applications/org.kelvaro.Kelvaro.desktop"
test -f "$prefix/share/metainfo/org.kelvaro.Kelvaro.metainfo.xml"
test -f "$prefix/share/icons/hicolor/256x256/apps/org.kelvaro.Kelvaro.png"
if readelf -S "$prefix/libexec/kelvaro/kelvaro" | grep -q '\.debug_info\|\.symtab'; then
  echo "the installed program is not stripped"; exit 1
fi
"$prefix/bin/kelvaro" nowhere 2>/dev/null && { echo "an unknown layout was accepted"; exit 1; }
/usr/bin/python3 "$source_dir/tests/window/window_test.py" --installed "$prefix"
# Uninstalling removes every file and every folder it leaves empty: here the whole prefix.
bash "$source_dir/scripts/uninstall.sh" "$build"
[ ! -e "$prefix" ] || { echo "left behind: $(find "$prefix" | head -5)"; exit 1; }
# Without GoogleTest the game still configures, with its tests off.
cmake -S "$source_dir" -B "$scratch" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=TRUE > "$scratch.log" 2>&1 ||
  { cat "$scratch.log"; exit 1; }
grep -q "building the game without its tests" "$scratch.log" || { echo "tests were not switched off"; exit 1; }
rm -f "$scratch.log"
echo "install test passed"
