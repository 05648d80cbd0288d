#!/usr/bin/env bash
# The whole test suite, lane by lane: each scripts/lanes/NAME.sh builds and tests one
# configuration (classic: x86-64 plain and sanitized; armhf: cross-built, under emulation; deb:
# the Debian package). Installs what the lanes need, runs every lane even when one fails, and
# ends with each lane's result and time.
#   bash scripts/test.sh                     every lane
#   KELVARO_LANES="classic deb" bash scripts/test.sh
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -n "${KELVARO_LANES:-}" ]; then
  read -r -a lanes <<< "$KELVARO_LANES"
else
  lanes=()
  for script in scripts/lanes/*.sh; do lanes+=("$(basename "$script" .sh)"); done
fi
for lane in "${lanes[@]}"; do
  [ -f "scripts/lanes/$lane.sh" ] || { echo "No lane '$lane' in scripts/lanes/" >&2; exit 2; }
done
bash scripts/setup.sh "${lanes[@]}"

status=0
summary=""
for lane in "${lanes[@]}"; do
  echo "=== lane $lane"
  start=$SECONDS
  if bash "scripts/lanes/$lane.sh"; then result=passed; else result=FAILED; status=1; fi
  summary+=$(printf '%-10s %-7s %5d s' "$lane" "$result" $((SECONDS - start)))$'\n'
done
echo "=== lanes"
printf '%s' "$summary"
exit $status
