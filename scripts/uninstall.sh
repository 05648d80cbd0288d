#!/usr/bin/env bash
# Removes what `cmake --install BUILD` installed, as listed in BUILD/install_manifest.txt, and
# every folder that this leaves empty.   uninstall.sh [BUILD]   (default: build)
set -euo pipefail
manifest="${1:-build}/install_manifest.txt"
[ -f "$manifest" ] || { echo "No $manifest: nothing was installed from that build" >&2; exit 1; }
xargs -d '\n' -r rm -f -- < "$manifest"
# The deepest first; each folder and the folders above it go while they are empty.
xargs -d '\n' -r -n1 dirname -- < "$manifest" | sort -ru |
  xargs -d '\n' -r rmdir -p --ignore-fail-on-non-empty -- 2>/dev/null || true
