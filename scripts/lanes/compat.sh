#!/usr/bin/env bash
# The newer SDL 1.2 (sdl12-compat, the 1.2 interface over SDL2): Debian's libsdl1.2-compat is
# fetched with the package tool and unpacked into the build, never installed over the classic
# library, and the whole plain suite runs against it through LD_LIBRARY_PATH.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"

root=$PWD/build/sdl12-compat
apt=(apt-get -o DPkg::Lock::Timeout=900 -o APT::Sandbox::User=root -qq)
# Unpacks a package (the candidate version) into $root; the package lists are read again once if
# they do not know it yet.
unpack() {
  mkdir -p "$root/debs"
  if ! ls "$root/debs/$1"_*.deb >/dev/null 2>&1; then
    (cd "$root/debs" && { "${apt[@]}" download "$1" 2>/dev/null ||
      { "${apt[@]}" update && "${apt[@]}" download "$1"; }; })
  fi
  dpkg-deb -x "$root/debs/$1"_*.deb "$root/tree"
}
unpack libsdl1.2-compat
lib=$(dirname "$(find "$root/tree" -name 'libSDL-1.2.so.0' | head -1)")
libs=$lib
# The compatibility library loads SDL2 at run time. scripts/setup.sh installs it (with the
# libraries it links to); without it, an unpacked copy is tried.
if ! ldconfig -p | grep -q 'libSDL2-2\.0\.so\.0'; then
  unpack libsdl2-2.0-0
  libs=$lib:$(dirname "$(find "$root/tree" -name 'libSDL2-2.0.so.0' | head -1)")
fi
version=$(dpkg-deb -f "$root"/debs/libsdl1.2-compat_*.deb Version | sed 's/-[^-]*$//')
export LD_LIBRARY_PATH=$libs${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}

# Proof that the suite cannot quietly test the classic library: the loader resolves the game's
# SDL 1.2 to the unpacked copy, and test_display checks the version the running library reports
# and the file it was mapped from.
resolved=$(ldd build/kelvaro | awk '/libSDL-1\.2\.so/ {print $3}')
if [ "$(dirname "$resolved")" != "$lib" ]; then
  echo "compat lane: the game loads $resolved, not the library in $lib" >&2
  exit 1
fi
echo "compat lane: sdl12-compat $version from $lib"
export KELVARO_SDL_VERSION=$version KELVARO_SDL_FILE=$lib/libSDL-1.2.so.0

# audio_docs checks that the committed pictures of docs/audio.md are what the renderer made with
# the classic library's resampler (as it checks only with the SoX version that drew them).
(cd build && ctest --output-on-failure -j"$jobs" -E '^audio_docs$')
