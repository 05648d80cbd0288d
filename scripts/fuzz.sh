#!/usr/bin/env bash
# Fuzzes the game's file readers with libFuzzer, one target after the other.
#   scripts/fuzz.sh [-t SECONDS] [-j JOBS] [--merge] [TARGET...]
# -t: time per target (default 60); -j: how many targets run at once (default 1). Targets
# (default: all): config options saved_game level
# pack font sprite sound music. Each run starts from the committed corpus in
# tests/fuzz/corpus/<target>; what it grows is kept in build-fuzz/corpus/<target>, and inputs that
# crash or allocate too much go to build-fuzz/findings/<target>/. --merge adds the grown inputs
# that reach new code to the committed corpus. Each target's summary line gives its wall time, its
# CPU time and its executions.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
seconds=60
merge=0
jobs=1
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    -t) seconds="$2"; shift 2 ;;
    -j) jobs="$2"; shift 2 ;;
    --merge) merge=1; shift ;;
    -h|--help) sed -n '2,10p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -eq 0 ] && targets=(config options saved_game level pack font sprite sound music)

bash scripts/setup.sh
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKELVARO_FUZZ=ON >/dev/null
# Only the targets asked for are built.
cmake --build build-fuzz -j2 --target "${targets[@]/#/fuzz_}" >/dev/null

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="detect_leaks=1"
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Runs one target and writes its summary line to build-fuzz/summary_<target>.
fuzz_one() {
  local t="$1"
  local program="build-fuzz/tests/fuzz/fuzz_$t"
  local work="build-fuzz/corpus/$t"
  local findings="build-fuzz/findings/$t"
  local log="build-fuzz/fuzz_$t.log"
  local stamp="build-fuzz/.start_$t"
  mkdir -p "$work" "$findings"
  touch "$stamp"
  echo "== $t: $seconds s" >&2
  # The readers' own one-line messages on stderr would drown the fuzzer's report: close it.
  # Pictures, samples and tracks are larger than the text files (the marker sheet is 47 KB).
  local max_len=16384
  case "$t" in sprite|sound|music) max_len=65536 ;; esac
  # A hostile picture or effect must cost well under 100 MB: no single allocation may pass 64 MB
  # there (the largest picture taken, 4 M pixels of 4 bytes, is 16 MB).
  local malloc_limit=512
  case "$t" in sprite|sound) malloc_limit=64 ;; esac
  local status=0
  /usr/bin/time -f '%U %S' -o "build-fuzz/cpu_$t" \
    "$program" "$work" "tests/fuzz/corpus/$t" -max_total_time="$seconds" -max_len="$max_len" \
    -rss_limit_mb=2048 -malloc_limit_mb="$malloc_limit" -close_fd_mask=2 -print_final_stats=1 \
    -artifact_prefix="$findings/" >"$log" 2>&1 || status=$?
  local runs cpu found
  runs=$(grep -o 'Done [0-9]* runs' "$log" | grep -o '[0-9]*' || true)
  [ -z "$runs" ] && runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  cpu=$(awk '/^[0-9.]+ [0-9.]+$/ { printf "%.0f", $1 + $2 }' "build-fuzz/cpu_$t" 2>/dev/null || echo "?")
  found=$(find "$findings" -type f -newer "$stamp" | wc -l)
  if [ "$merge" = 1 ]; then
    "$program" -merge=1 "tests/fuzz/corpus/$t" "$work" >>"$log" 2>&1 || true
  fi
  echo "$t: $seconds s, $cpu s of CPU, $runs runs, $found new inputs in $findings, exit $status" \
    >"build-fuzz/summary_$t"
  return "$status"
}

failed=0
running=0
for t in "${targets[@]}"; do
  [ -x "build-fuzz/tests/fuzz/fuzz_$t" ] || { echo "No fuzz target '$t'" >&2; exit 1; }
done
for t in "${targets[@]}"; do
  rm -f "build-fuzz/summary_$t"
  fuzz_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
for t in "${targets[@]}"; do cat "build-fuzz/summary_$t"; done
exit $failed
