#!/usr/bin/env bash
# Checks the Debian package as a desktop would receive it: its file list against
# docs/package-files.txt, its control fields, the stripped program, the desktop entry, metadata
# and icons, lintian; then unpacks it into a scratch root and plays a level with the installed
# `kelvaro` command, fed the keys of a recorded replay (tests/deb/replay_feed.c).
#   tests/deb/check_deb.sh kelvaro_VERSION_ARCH.deb [--write]
# --write records the file list and lintian's report in docs/ instead of comparing the list.
set -euo pipefail
deb=$(readlink -f "$1")
write=${2:-}
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/kelvaro-deb-XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The file list: type and permissions, owner, path (sizes and dates change with every build).
# Files are root's; only the command and the program may be run; nothing is writable by others.
dpkg-deb -c "$deb" | awk '{ print $1, $2, $6 }' | sort -k3 > "$work/files.txt"
if [ "$write" = --write ]; then
  cp "$work/files.txt" "$top/docs/package-files.txt"
elif ! diff -u "$top/docs/package-files.txt" "$work/files.txt"; then
  fail "the package's files differ from docs/package-files.txt (tests/deb/check_deb.sh DEB --write after a deliberate change)"
fi
awk '$2 != "root/root" { print "not root'\''s: " $3 }
     $1 ~ /^-/ && $1 != "-rw-r--r--" && $3 !~ /^\.\/usr\/(games\/kelvaro|libexec\/kelvaro\/kelvaro)$/ { print "odd mode " $1 ": " $3 }
     $1 ~ /^d/ && $1 != "drwxr-xr-x" { print "odd folder mode " $1 ": " $3 }' "$work/files.txt" > "$work/modes.txt"
[ -s "$work/modes.txt" ] && fail "$(cat "$work/modes.txt")"

# Control fields: a game, depending on the media libraries it links.
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the section is not games"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl1.2debian libsdl-image1.2 libsdl-mixer1.2 libsdl-gfx1.2-5 libstdc++6 libc6; do
  [[ ", $depends" == *", $lib "* ]] || fail "Depends lacks $lib: $depends"
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
program="$root/usr/libexec/kelvaro/kelvaro"
if readelf -S "$program" | grep -Eq '\.symtab|\.debug_|\.comment'; then
  fail "the program is not stripped"
fi
# The installed media are the checkout's, and no player's files came with them.
for set in desktop console portrait wide; do
  from="$top/media-sets/$set"
  [ "$set" = desktop ] && from="$top/media"
  diff -r -x opt.tll -x cont.tll -x '*.tmp' "$from" "$root/usr/share/games/kelvaro/media-sets/$set" >/dev/null ||
    fail "the installed $set media differ from $from"
done

desktop-file-validate "$root/usr/share/applications/org.kelvaro.Kelvaro.desktop" || fail "the desktop entry"
appstreamcli validate --no-net --strict "$root/usr/share/metainfo/org.kelvaro.Kelvaro.metainfo.xml" >"$work/as.txt" 2>&1 ||
  fail "the AppStream metadata: $(cat "$work/as.txt")"
# Each icon is as large as its folder says, with transparent corners, and as the tools make it.
/usr/bin/python3 - "$root/usr/share/icons/hicolor" <<'EOF' || fail "the icons"
import sys
from PIL import Image
bad = 0
for size in (48, 64, 128, 256):
    img = Image.open("%s/%dx%d/apps/org.kelvaro.Kelvaro.png" % (sys.argv[1], size, size)).convert("RGBA")
    corners = [img.getpixel(p)[3] for p in ((0, 0), (size - 1, 0), (0, size - 1), (size - 1, size - 1))]
    centre = img.getpixel((size // 2, size // 2))[3]
    if img.size != (size, size) or any(corners) or centre != 255:
        print("icon %d: size %s, corner alpha %s, centre alpha %d" % (size, img.size, corners, centre))
        bad = 1
sys.exit(bad)
EOF
/usr/bin/python3 "$top/tools/gfx/make_icon.py" --check || fail "the committed icons are not what make_icon.py makes"

# lintian: no error or warning; its whole report (overrides shown) goes to docs/ with --write.
lintian --display-info --pedantic --display-experimental --show-overrides --fail-on error,warning "$deb" \
  >"$work/lintian.txt" 2>/dev/null || fail "lintian: $(cat "$work/lintian.txt")"
[ "$write" = --write ] && cp "$work/lintian.txt" "$top/docs/package-lintian.txt"

# The installed command refuses what is no layout.
for layout in nowhere ../media-sets/desktop .; do
  status=0
  HOME="$work/home" "$root/usr/games/kelvaro" "$layout" 2>/dev/null || status=$?
  [ $status -eq 2 ] || fail "kelvaro '$layout' ended with status $status, not 2"
done

# A level played by the installed game: the replay's keys from the menu to the next level's title.
# Its progress must land in the player's own folder, never in the shared media.
cc -O2 -Wall -Wextra -Werror -shared -fPIC -o "$work/replay_feed.so" "$top/tests/deb/replay_feed.c" \
  $(pkg-config --cflags sdl) -ldl
mkdir -p "$work/home"
status=0
env -u XDG_DATA_HOME HOME="$work/home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  LD_PRELOAD="$work/replay_feed.so" KELVARO_FEED_REPLAY="$top/tests/replays/solved-level.replay" \
  KELVARO_FEED_SHOT="${KELVARO_DEB_SHOT:-}" \
  timeout 300 "$root/usr/games/kelvaro" >"$work/play.txt" 2>&1 || status=$?
[ $status -eq 0 ] || fail "the installed game ended with status $status: $(cat "$work/play.txt")"
grep -q "window closed at frame" "$work/play.txt" || fail "the replay was not played to its end"
saves="$work/home/.local/share/kelvaro/desktop/media"
[ "$(cat "$saves/cont.tll" 2>/dev/null)" = 2 ] || fail "level 1 was not won: cont.tll holds '$(cat "$saves/cont.tll" 2>/dev/null)'"
[ -f "$saves/opt.tll" ] || fail "the options are not in the player's folder"
[ -L "$saves/gfx.pak" ] || fail "the player's folder does not link the shared media"
if find "$root/usr/share/games/kelvaro" -name opt.tll -o -name cont.tll | grep -q .; then
  fail "the game wrote into the shared media"
fi

if [ $failures -ne 0 ]; then
  echo "package check: $failures failure(s)"
  exit 1
fi
echo "package check passed: $(basename "$deb")"
