#!/usr/bin/env bash
# Builds the browser's media libraries into PREFIX (default build-web/libs/prefix): fetches
# Debian's source packages with apt-get source, unpacks them and compiles the parts the game uses
# with emcc (web/libs/CMakeLists.txt). A prefix built from the same recipe is kept as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
work=${1:-$root/build-web/libs}
prefix=$work/prefix
packages=(libsdl1.2 sdl-mixer1.2 libmikmod libjpeg-turbo libpng1.6 zlib)
jobs=$(nproc 2>/dev/null || echo 2)

# The recipe: the packages, the library project and the page's drivers. A change to any of them
# builds the libraries again.
recipe=$( (echo "${packages[@]}"; cat web/libs/CMakeLists.txt web/sdl/*) | sha256sum | cut -d' ' -f1)
if [ -f "$prefix/recipe" ] && [ "$(cat "$prefix/recipe")" = "$recipe" ]; then
  echo "web libraries: up to date in $prefix"
  exit 0
fi

mkdir -p "$work/debs" "$work/src"
if ! ls "$work"/debs/*.dsc >/dev/null 2>&1 || [ "$(ls "$work"/debs/*.dsc | wc -l)" -lt ${#packages[@]} ]; then
  # Debian's source packages are listed once: a deb-src entry for the release this machine runs.
  if ! apt-cache showsrc libsdl1.2 2>/dev/null | grep -q '^Package:'; then
    . /etc/os-release
    sudo_cmd=""
    [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$VERSION_CODENAME" | $sudo_cmd tee /etc/apt/sources.list.d/kelvaro-deb-src.sources >/dev/null
    $sudo_cmd apt-get -o DPkg::Lock::Timeout=900 -qq update
  fi
  (cd "$work/debs" && apt-get -o APT::Sandbox::User=root source -qq --download-only "${packages[@]}")
fi
rm -rf "$work/src" && mkdir -p "$work/src"
for dsc in "$work"/debs/*.dsc; do
  (cd "$work/src" && dpkg-source -q --no-check -x "$dsc" >/dev/null)
done

rm -rf "$work/build" "$prefix"
emcmake cmake -S web/libs -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE=-O2 \
  -DKELVARO_WEB_SOURCES="$work/src" -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
cmake --build "$work/build" -j"$jobs"
cmake --install "$work/build" >/dev/null
echo "$recipe" > "$prefix/recipe"
echo "web libraries: built in $prefix"
