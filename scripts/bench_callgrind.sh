#!/bin/sh
# Instructions per frame of every benchmark scene, counted by callgrind on the main thread, in the
# normal build and in the scalar build that stands in for the handheld (no vector unit: nothing
# vectorized, JSIMD_FORCENONE=1 for the JPEG library); then one line per performance goal.
# The benchmark switches collection on around each measured frame and dumps after it, so each
# dump is one frame (labelled scene|frame).
#
#   scripts/bench_callgrind.sh [build-dir] [layouts] [scalar-build-dir]
#       defaults: build-rel, console,desktop, build-scalar; both are configured and built here
#   KELVARO_BENCH_QUICK=1     instruction counts and pixels only (goals 4 and 5 take minutes)
#   KELVARO_IDLE_SECONDS=20   how long each idle state is measured
#
# The goals are judged on the console layout; the full-screen re-open exists only where the
# options offer full screen (the desktop layout).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-$here/build-rel}
layouts=${2:-console,desktop}
scalar_dir=${3:-$here/build-scalar}
quick=${KELVARO_BENCH_QUICK:-}
idle_seconds=${KELVARO_IDLE_SECONDS:-20}
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }

build() { # folder, extra cmake options
  [ -f "$1/CMakeCache.txt" ] || cmake -S "$here" -B "$1" -DCMAKE_BUILD_TYPE=RelWithDebInfo $2 >/dev/null
  make -C "$1" -j2 kelvaro_bench >/dev/null
}
build "$build_dir" ""
build "$scalar_dir" "-DKELVARO_SCALAR=ON"
build=$(cd "$build_dir" && pwd)
scalar=$(cd "$scalar_dir" && pwd)
bench=$build/tools/bench/kelvaro_bench
scalar_bench=$scalar/tools/bench/kelvaro_bench

work=$(mktemp -d /tmp/kelvaro-callgrind-XXXXXX)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

count() { # bench, folder, layout, extra environment
  mkdir -p "$2"
  (cd "$2" && env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy $4 valgrind --tool=callgrind \
      --collect-atstart=no --separate-threads=yes --dump-instr=no "$1" callgrind --layouts "$3" \
      >valgrind.log 2>&1) || { tail -20 "$2/valgrind.log" >&2; exit 1; }
}

for layout in $(echo "$layouts" | tr ',' ' '); do
  count "$bench" "$work/normal/$layout" "$layout" ""
  count "$scalar_bench" "$work/scalar/$layout" "$layout" "JSIMD_FORCENONE=1"
done

# Same pixels: every frame of every scene, on every layout, drawn with the fast paths and the
# media layer's own way (KELVARO_BENCH_MEDIA_LAYER=1) must give the same screen.
for layout in desktop console portrait wide; do
  "$bench" checksums "$layout" >"$work/sums-fast-$layout" 2>/dev/null
  KELVARO_BENCH_MEDIA_LAYER=1 "$bench" checksums "$layout" >"$work/sums-media-$layout" 2>/dev/null
done

if [ -z "$quick" ]; then
  # Idle: headless, then in a 24-bit window on a virtual X server when there is one.
  "$bench" idle --layouts console,desktop --seconds "$idle_seconds" >"$work/idle-headless" 2>/dev/null
  if command -v Xvfb >/dev/null; then
    display=:$((90 + $$ % 100))
    Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for i in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
    DISPLAY=$display SDL_VIDEODRIVER=x11 "$bench" idle --window --layouts console,desktop \
      --seconds "$idle_seconds" >"$work/idle-window" 2>/dev/null || true
  fi
  # The wall-clock figures, three runs each: the machine is shared, so medians of runs.
  for run in 1 2 3; do
    "$bench" frames --repeats 5 >"$work/frames-$run" 2>/dev/null
    "$bench" startup --layouts desktop --runs 9 >"$work/startup-$run" 2>/dev/null
    "$bench" memory --layouts desktop >"$work/memory-$run" 2>/dev/null
  done
fi

/usr/bin/python3 - "$work" "$layouts" <<'EOF'
import glob, os, re, sys
from statistics import median
work, layouts = sys.argv[1], sys.argv[2].split(",")

def frames_of(folder):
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
    return frames

order = ["floor", "menu", "options", "howtoplay", "credits", "ending", "level start", "title zoom",
         "title zoom, decoding", "title", "backdrop zoom", "board fade", "first game frame", "game", "questions", "bad",
         "level won", "screen change", "full-screen re-open", "hint"]
counts = {}
for layout in layouts:
    normal, scalar = frames_of(f"{work}/normal/{layout}"), frames_of(f"{work}/scalar/{layout}")
    counts[layout] = (normal, scalar)
    print(f"\n### Instructions per frame, {layout} (callgrind, main thread; scalar: the handheld stand-in)\n")
    print("| scene | frames | median | worst | worst frame | scalar median | scalar worst | scalar worst frame |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|")
    for scene in order + sorted(set(normal) - set(order)):
        if scene not in normal:
            continue
        n, s = normal[scene], scalar.get(scene, {})
        sv = list(s.values()) or [0]
        print(f"| {scene} | {len(n)} | {int(median(n.values())):,} | {max(n.values()):,} | {max(n, key=n.get)} "
              f"| {int(median(sv)):,} | {max(sv):,} | {max(s, key=s.get) if s else '-'} |")

def verdict(ok):
    return "met" if ok else "NOT met"

print("\n### The goals\n")
judged = "console" if "console" in counts else layouts[0]
normal, scalar = counts[judged]
# 1: every frame a player meets.
wanted = [s for s in order if s not in ("floor", "title zoom, decoding")]
seen = set().union(*[set(counts[l][0]) for l in counts])
missing = [s for s in wanted if s not in seen]
reopen_where = [l for l in counts if "full-screen re-open" in counts[l][0]]
print(f"Goal 1, every frame a player meets is measured in both builds: {len(wanted) - len(missing)} of {len(wanted)} "
      f"scenes" + (f", missing {', '.join(missing)}" if missing else "")
      + (f" (the full-screen re-open on {', '.join(reopen_where)}, the layout that offers it)" if reopen_where else "")
      + f": {verdict(not missing)}")
# 2: no frame above 2.0 M (normal) and 5.0 M (scalar).
def worst(frames):
    return max(((max(v.values()), s, max(v, key=v.get)) for s, v in frames.items() if s != "floor"), default=(0, "-", 0))
wn, ws = worst(normal), worst(scalar)
print(f"Goal 2, no frame above 2,000,000 instructions (normal) and 5,000,000 (scalar), {judged}: "
      f"worst {wn[0]:,} ({wn[1]}|{wn[2]}), scalar {ws[0]:,} ({ws[1]}|{ws[2]}): {verdict(wn[0] <= 2_000_000 and ws[0] <= 5_000_000)}")
for l in counts:
    if l != judged:
        a, b = worst(counts[l][0]), worst(counts[l][1])
        print(f"    ({l}: worst {a[0]:,} ({a[1]}), scalar {b[0]:,} ({b[1]}))")
# 3: zoom steps at or below 0.9 M, the same pixels on every layout.
zoom = max((max(normal[s].values()), s) for s in ("title zoom", "backdrop zoom") if s in normal)
same, total, layouts_same = 0, 0, 0
for layout in ("desktop", "console", "portrait", "wide"):
    try:
        a = open(f"{work}/sums-fast-{layout}").read().split("\n")
        b = open(f"{work}/sums-media-{layout}").read().split("\n")
    except OSError:
        continue
    # The checksums in order: the labels may differ, since the media layer's whole loading has
    # no frames that decode a share of a picture.
    a, b = [x.split()[-1] for x in a if "|" in x], [x.split()[-1] for x in b if "|" in x]
    total += len(a)
    same += sum(1 for x, y in zip(a, b) if x == y)
    layouts_same += 1 if a == b and a else 0
print(f"Goal 3, zoom steps at or below 900,000 with the same pixels, {judged}: worst step {zoom[0]:,} ({zoom[1]}); "
      f"{same} of {total} frames on {layouts_same} of 4 layouts the same with the fast paths off: "
      f"{verdict(zoom[0] <= 900_000 and same == total and layouts_same == 4)}")

def rows(path, prefix="| "):
    try:
        return [l for l in open(path).read().split("\n") if l.startswith(prefix)]
    except OSError:
        return []

def idle_figures(path):
    out = {}
    for l in rows(path):
        cells = [c.strip() for c in l.strip("|").split("|")]
        if len(cells) >= 4 and cells[1] in ("menu", "level") and cells[0] == "console":
            out[(cells[0], cells[1])] = (float(cells[2]), float(cells[3]))
    return out

if os.path.exists(f"{work}/idle-headless"):
    print("")
    for name in ("idle-headless", "idle-window"):
        for l in rows(f"{work}/{name}", "|"):
            print(l)
        print("")
    head, win = idle_figures(f"{work}/idle-headless"), idle_figures(f"{work}/idle-window")
    h = max((v[0] for v in head.values()), default=None)
    w = max((v[0] for v in win.values()), default=None)
    hw = max((v[1] for v in head.values()), default=0)
    text = f"Goal 4, idle at most 0.5 % of a core headless and 2 % in a 24-bit window (menu and level at rest, sound off): "
    text += f"headless {h:.2f} % ({hw:.0f} wake-ups/s)" if h is not None else "headless not measured"
    text += f", window {w:.2f} %" if w is not None else ", window not measured (no Xvfb)"
    print(text + f": {verdict(h is not None and h <= 0.5 and w is not None and w <= 2.0)}")
    # 5: the figures met before, as medians of runs.
    ratios = {}
    for path in glob.glob(f"{work}/frames-*"):
        for l in rows(path):
            cells = [c.strip() for c in l.strip().strip("|").split("|")]
            if len(cells) == 4 and cells[0] in ("desktop", "console", "portrait", "wide"):
                ratios.setdefault(cells[0], []).append(float(cells[3].split()[0]))
    starts, peaks = [], []
    for path in glob.glob(f"{work}/startup-*"):
        for l in rows(path, "| desktop"):
            starts.append(float(l.split("|")[2]))
    for path in glob.glob(f"{work}/memory-*"):
        for l in rows(path, "| desktop"):
            peaks.append(float(l.split("|")[3].split()[0]))
    game = {k: median(v) for k, v in ratios.items()}
    ok = bool(game) and all(v <= 2.5 for v in game.values()) and starts and median(starts) < 150 and peaks and median(peaks) < 40
    print("Goal 5, game frame median <= 2.5 x floor on every layout, desktop start-up < 150 ms, desktop peak memory < 40 MB "
          "(medians of 3 runs): " + ", ".join(f"{k} {v:.2f}" for k, v in sorted(game.items()))
          + (f"; start-up {median(starts):.1f} ms" if starts else "") + (f"; memory {median(peaks):.1f} MB" if peaks else "")
          + f": {verdict(ok)}")
else:
    print("Goal 4, idle: not measured (KELVARO_BENCH_QUICK)")
    print("Goal 5, the figures met before: not measured (KELVARO_BENCH_QUICK)")
EOF
