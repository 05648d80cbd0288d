#!/bin/sh
# Instructions per frame of every benchmark scene, counted by callgrind on the main thread.
# The benchmark switches collection on around each measured frame and dumps after it, so each
# dump is one frame (labelled scene|frame).
#
#   scripts/bench_callgrind.sh [build-dir] [layouts]     (defaults: build-rel, console)
#
# Build first with: cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=RelWithDebInfo && make -C build-rel kelvaro_bench
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build-rel}" && pwd)
layouts=${2:-console}
bench=$build/tools/bench/kelvaro_bench
[ -x "$bench" ] || { echo "no $bench: build kelvaro_bench first" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }

work=$(mktemp -d /tmp/kelvaro-callgrind-XXXXXX)
trap 'rm -rf "$work"' EXIT

for layout in $(echo "$layouts" | tr ',' ' '); do
  mkdir -p "$work/$layout"
  (cd "$work/$layout" &&
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy valgrind --tool=callgrind --collect-atstart=no \
      --separate-threads=yes --dump-instr=no "$bench" callgrind --layouts "$layout" \
      >valgrind.log 2>&1) || { tail -20 "$work/$layout/valgrind.log" >&2; exit 1; }
  /usr/bin/python3 - "$work/$layout" "$layout" <<'EOF'
import glob, re, sys
from statistics import median
folder, layout = sys.argv[1], sys.argv[2]
frames = {}  # scene -> {index: instructions}
for path in glob.glob(folder + "/callgrind.out.*.*-01"):
    label, total = None, None
    with open(path, errors="replace") as f:
        for line in f:
            if line.startswith("desc: Trigger: Client Request: "):
                label = line[len("desc: Trigger: Client Request: "):].strip()
            elif line.startswith("summary: "):
                total = int(line.split()[1])
                break
    if label and "|" in label and total is not None:
        scene, index = label.rsplit("|", 1)
        frames.setdefault(scene, {})[int(index)] = total
order = ["floor", "menu", "options", "howtoplay", "credits", "ending", "title zoom", "backdrop zoom",
         "board fade", "game", "hint"]
print(f"\n### Instructions per frame, {layout} (callgrind, main thread)\n")
print("| scene | frames | median | worst | worst frame |")
print("|---|---:|---:|---:|---:|")
for scene in order + sorted(set(frames) - set(order)):
    if scene not in frames:
        continue
    by = frames[scene]
    values = list(by.values())
    worst_index = max(by, key=by.get)
    print(f"| {scene} | {len(values)} | {int(median(values)):,} | {max(values):,} | {worst_index} |")
if layout != "console":
    sys.exit(0)  # the instruction targets are the console's
worst = max((max(v.values()), s) for s, v in frames.items() if s != "floor")
game = max(frames.get("game", {0: 0}).values())
print(f"\nWorst frame of any scene: {worst[0]:,} ({worst[1]}) — target 2,500,000: "
      + ("met" if worst[0] <= 2_500_000 else "NOT met"))
print(f"Worst game frame (five bursts): {game:,} — target below 1,000,000: "
      + ("met" if game < 1_000_000 else "NOT met"))
EOF
done
