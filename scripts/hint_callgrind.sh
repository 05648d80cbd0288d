#!/bin/sh
# Instructions per slice of the hint's work (one slice a play-screen frame), counted by callgrind
# over a fresh hint at every board of every level's solution and of one random play per level.
#
#   scripts/hint_callgrind.sh [build-dir] [level.txt]     (defaults: build-rel, media/level.txt)
#
# Build first with: cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=RelWithDebInfo && make -C build-rel kelvaro_hint_scan
# For the scalar build set JSIMD_FORCENONE=1 and pass a build made with
# CXXFLAGS="-fno-tree-vectorize -fno-tree-slp-vectorize". About two minutes.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build-rel}" && pwd)
levels=$(cd "$(dirname "${2:-$here/media/level.txt}")" && pwd)/$(basename "${2:-level.txt}")
scan=$build/tools/bench/kelvaro_hint_scan
[ -x "$scan" ] || { echo "no $scan: build kelvaro_hint_scan first" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }

work=$(mktemp -d /tmp/kelvaro-hint-callgrind-XXXXXX)
trap 'rm -rf "$work"' EXIT
(cd "$work" && valgrind --tool=callgrind --collect-atstart=no --dump-instr=no "$scan" "$levels" --plays 1 \
  --callgrind --list >list.txt 2>valgrind.log) || { tail -20 "$work/valgrind.log" >&2; exit 1; }
/usr/bin/python3 - "$work" <<'PY'
import glob, sys
from statistics import median
folder = sys.argv[1]
slices = {}
for path in glob.glob(folder + "/callgrind.out.*"):
    label = total = None
    with open(path, errors="replace") as f:
        for line in f:
            if line.startswith("desc: Trigger: Client Request: "):
                label = line[len("desc: Trigger: Client Request: "):].strip()
            elif line.startswith("summary: ") or line.startswith("totals: "):
                total = int(line.split()[1])
                break
    if label and label.startswith("slice|") and total is not None:
        _, hint, piece = label.split("|")
        slices[(int(hint), int(piece))] = total
hints = {}
for line in open(folder + "/list.txt"):
    p = line.split()
    if len(p) == 8 and p[0].isdigit():
        hints[int(p[0])] = p
values = sorted(slices.values())
(worst_hint, worst_piece), worst = max(slices.items(), key=lambda kv: kv[1])
h = hints.get(worst_hint, ["?"] * 8)
print(f"hints: {len(hints)}, slices: {len(values)}")
print(f"instructions per slice: median {int(median(values)):,}, 99% {values[len(values) * 99 // 100]:,}, "
      f"worst {worst:,} (level {h[1]}, {'solution' if h[2] == '-1' else 'random play'}, step {h[3]}, "
      f"slice {worst_piece})")
print("most slices for one hint:", max(int(p[6]) for p in hints.values()))
PY
