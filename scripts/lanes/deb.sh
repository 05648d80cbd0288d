#!/usr/bin/env bash
# The package lane: builds the Debian package (scripts/package.sh) and checks it, unpacked into a
# scratch root, down to a level played by the installed game (tests/deb/check_deb.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
deb=$(bash scripts/package.sh)
bash tests/deb/check_deb.sh "$deb"
