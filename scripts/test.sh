#!/usr/bin/env bash
# The whole test suite, lane by lane: each scripts/lanes/NAME.sh builds and tests one
# configuration (classic: x86-64 plain and sanitized; compat: the plain build on sdl12-compat;
# deb: the Debian package; armhf: cross-built, under emulation). Installs what the lanes need, runs every lane even when one fails, and
# ends with each lane's result and times.
#   bash scripts/test.sh                     every lane
#   KELVARO_LANES="classic deb" bash scripts/test.sh
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -n "${KELVARO_LANES:-}" ]; then
  read -r -a lanes <<< "$KELVARO_LANES"
else
  # compat runs the classic lane's plain build against the newer library, so it comes after it.
  lanes=(classic compat deb armhf web)
fi
for lane in "${lanes[@]}"; do
  [ -f "scripts/lanes/$lane.sh" ] || { echo "No lane '$lane' in scripts/lanes/" >&2; exit 2; }
done
bash scripts/setup.sh "${lanes[@]}"

# Each lane's wall-clock time, and the processor time of everything it ran (on a machine that
# others share, the second says what the lane itself costs).
status=0
summary=""
times=$(mktemp)
trap 'rm -f "$times"' EXIT
for lane in "${lanes[@]}"; do
  echo "=== lane $lane"
  if /usr/bin/time -f "%e %U %S" -o "$times" bash "scripts/lanes/$lane.sh"; then result=passed; else result=FAILED; status=1; fi
  read -r wall user sys < <(tail -n 1 "$times")
  summary+=$(awk -v l="$lane" -v r="$result" -v w="$wall" -v u="$user" -v s="$sys" \
    'BEGIN { printf "%-10s %-7s %6.0f s, processor %6.0f s", l, r, w, u + s }')$'\n'
done
echo "=== lanes"
printf '%s' "$summary"
exit $status
