#!/bin/sh
# Instructions per frame of the window's enlargement, counted by callgrind: every layout at the
# scales 1 to 3 into a 32-bit window, with every row changed and with none, beside the media
# layer's own conversion of the 16-bit screen at scale 1.
#
#   scripts/bench_enlarge.sh [build-dir]      (default: build-rel)
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build-rel}" && pwd)
bench=$build/tools/enlarge/kelvaro_enlarge_bench
[ -x "$bench" ] || { echo "no $bench: build kelvaro_enlarge_bench first" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
work=$(mktemp -d /tmp/kelvaro-enlarge-XXXXXX)
trap 'rm -rf "$work"' EXIT
(cd "$work" && KELVARO_SOURCE="$here" valgrind --tool=callgrind --collect-atstart=no --dump-instr=no \
  "$bench" --callgrind >valgrind.log 2>&1) || { tail -20 "$work/valgrind.log" >&2; exit 1; }
/usr/bin/python3 - "$work" <<'PY'
import glob, sys
rows = []
for path in glob.glob(sys.argv[1] + "/callgrind.out.*"):
    label = total = None
    with open(path, errors="replace") as f:
        for line in f:
            if line.startswith("desc: Trigger: Client Request: "):
                label = line[len("desc: Trigger: Client Request: "):].strip()
            elif line.startswith("summary: "):
                total = int(line.split()[1])
                break
    if label and label.count("|") == 2 and total is not None:
        layout, k, what = label.split("|")
        rows.append((layout, int(k), what, total))
order = {"console": 0, "portrait": 1, "wide": 2, "desktop": 3}
print("| layout | scale | frame | instructions |")
print("|---|---:|---|---:|")
kinds = {"media layer": 0, "every row": 1, "no row": 2}
for layout, k, what, total in sorted(rows, key=lambda r: (order.get(r[0], 9), r[1], kinds.get(r[2], 9))):
    print(f"| {layout} | {max(k, 1)} | {what} | {total:,} |")
PY
