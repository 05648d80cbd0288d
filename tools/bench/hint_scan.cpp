// kelvaro_hint_scan: asks for a fresh hint (nothing remembered) at every board along the
// solver's solution of every level of a level.txt, and along random plays of each level, and
// reports the work each hint took, in how many slices, and what it answered. Under callgrind each
// slice is its own dump, labelled "slice|<hint>|<slice>", so that instructions per slice can be
// read (scripts/hint_callgrind.sh).
//
//   kelvaro_hint_scan LEVEL_FILE [--plays N] [--seed S] [--slice WORK] [--total WORK]
//                     [--callgrind] [--worst N] [--list]
//   --list: one line per hint: number level play step answer work slices worst-slice
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#ifdef KELVARO_HAVE_CALLGRIND
#include <valgrind/callgrind.h>
#endif

#include "game/rules/hint.h"

namespace {

struct asked {
  int level = 0;
  int play = -1; // -1: along the solution, else the number of the random play
  int step = 0;  // steps taken before the hint
  hint_answer answer;
  int slices = 0;
  long long worst_slice = 0; // work of the heaviest slice
};

struct scan {
  long long slice = HINT_SLICE;
  long long total = HINT_TOTAL_WORK;
  bool callgrind = false;
  std::vector<asked> all;
  int problems = 0;
  int dumps = 0;

  void ask(const board_state& b, int level, int play, int step) {
    asked a;
    a.level = level;
    a.play = play;
    a.step = step;
    hint_search search; // a fresh one: nothing remembered from the boards before
    search.total_limit = total;
    search.start(b);
    bool done = false;
    while (!done) {
      long long before = search.answer().work;
#ifdef KELVARO_HAVE_CALLGRIND
      if (callgrind) CALLGRIND_TOGGLE_COLLECT;
#endif
      done = search.work(slice);
#ifdef KELVARO_HAVE_CALLGRIND
      if (callgrind) {
        CALLGRIND_TOGGLE_COLLECT;
        char label[64];
        std::snprintf(label, sizeof label, "slice|%zu|%d", all.size(), a.slices);
        CALLGRIND_DUMP_STATS_AT(label);
      }
#endif
      a.slices++;
      a.worst_slice = std::max(a.worst_slice, search.answer().work - before);
    }
    a.answer = search.answer();
    all.push_back(a);
  }
};

bool step_engine(board_state& b, int dir) {
  int x, y, dx, dy;
  cell_of_marker(b, x, y);
  dir_delta(dir, dx, dy);
  if (check_step(b, x + dx, y + dy, dir, 1) != 1) return false;
  start_step(b, dir);
  while (b.move_dir != DIR_NONE) advance_step(b);
  return true;
}

const char* kind_name(hint_kind k) {
  switch (k) {
  case HINT_NONE: return "no hint";
  case HINT_STEP: return "step";
  case HINT_UNDO: return "undo";
  case HINT_RESTART: return "restart";
  case HINT_NO_WAY: return "no way";
  }
  return "?";
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: kelvaro_hint_scan LEVEL_FILE [--plays N] [--seed S] [--slice WORK] "
                         "[--total WORK] [--callgrind] [--worst N] [--list]\n");
    return 2;
  }
  scan s;
  int plays = 4, worst = 10;
  bool list = false;
  unsigned seed = 1;
  for (int i = 2; i < argc; i++) {
    std::string a = argv[i];
    if (a == "--plays" && i + 1 < argc) plays = std::atoi(argv[++i]);
    else if (a == "--seed" && i + 1 < argc) seed = static_cast<unsigned>(std::atoi(argv[++i]));
    else if (a == "--slice" && i + 1 < argc) s.slice = std::atoll(argv[++i]);
    else if (a == "--total" && i + 1 < argc) s.total = std::atoll(argv[++i]);
    else if (a == "--worst" && i + 1 < argc) worst = std::atoi(argv[++i]);
    else if (a == "--callgrind") s.callgrind = true;
    else if (a == "--list") list = true;
    else {
      std::fprintf(stderr, "kelvaro_hint_scan: unknown argument %s\n", a.c_str());
      return 2;
    }
  }
  auto store = std::make_unique<level_store>();
  std::string warnings;
  if (!read_level_set(argv[1], *store, &warnings)) {
    std::fprintf(stderr, "kelvaro_hint_scan: cannot read %s\n", argv[1]);
    return 1;
  }
  std::mt19937 rng(seed);
  auto b = std::make_unique<board_state>();
  for (int level = 1; level <= LEVEL_COUNT; level++) {
    fast_board start;
    if (!fast_from_level(start, store->cells[level - 1])) continue;
    solve_result solution = solve(start);
    // Along the solution: every board from the start to the one before the last step.
    *b = board_state();
    load_level(*b, *store, level);
    for (size_t i = 0; i < solution.moves.size(); i++) {
      s.ask(*b, level, -1, static_cast<int>(i));
      const hint_answer& got = s.all.back().answer;
      if (got.kind != HINT_STEP && got.kind != HINT_NONE) {
        std::printf("level %d step %zu: a board of the solution answered %s\n", level, i, kind_name(got.kind));
        s.problems++;
      }
      if (!step_engine(*b, letter_dir(solution.moves[i]))) break;
    }
    // Random plays: any open step, until the marker is stuck or the level is done.
    for (int p = 0; p < plays; p++) {
      *b = board_state();
      load_level(*b, *store, level);
      for (int step = 0; step < 1000; step++) {
        std::vector<int> open;
        int x, y;
        cell_of_marker(*b, x, y);
        for (int dir = DIR_RIGHT; dir <= DIR_UP; dir++) {
          int dx, dy;
          dir_delta(dir, dx, dy);
          if (check_step(*b, x + dx, y + dy, dir, 0)) open.push_back(dir);
        }
        if (open.empty() || b->level_done) break;
        s.ask(*b, level, p, step);
        step_engine(*b, open[rng() % open.size()]);
      }
    }
  }

  if (list)
    for (size_t i = 0; i < s.all.size(); i++) {
      const asked& a = s.all[i];
      std::printf("%zu %d %d %d %s %lld %d %lld\n", i, a.level, a.play, a.step, kind_name(a.answer.kind),
                  a.answer.work, a.slices, a.worst_slice);
    }
  std::vector<long long> work;
  int kinds[5] = {}, most_slices = 0, one_slice = 0;
  long long worst_slice = 0;
  for (const asked& a : s.all) {
    work.push_back(a.answer.work);
    kinds[a.answer.kind]++;
    most_slices = std::max(most_slices, a.slices);
    worst_slice = std::max(worst_slice, a.worst_slice);
    if (a.slices == 1) one_slice++;
  }
  std::sort(work.begin(), work.end());
  std::printf("hints asked: %zu (slice %lld, total %lld)\n", s.all.size(), s.slice, s.total);
  std::printf("answered in one slice: %d; most slices: %d; heaviest slice: %lld\n", one_slice, most_slices,
              worst_slice);
  for (int k = 0; k < 5; k++) std::printf("  %s: %d\n", kind_name(static_cast<hint_kind>(k)), kinds[k]);
  if (!work.empty())
    std::printf("work: median %lld, 99%% %lld, worst %lld\n", work[work.size() / 2],
                work[work.size() * 99 / 100], work.back());
  std::vector<size_t> order(s.all.size());
  for (size_t i = 0; i < order.size(); i++) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t c) { return s.all[a].answer.work > s.all[c].answer.work; });
  std::printf("heaviest hints (number level play step: answer work slices):\n");
  for (int i = 0; i < worst && i < static_cast<int>(order.size()); i++) {
    const asked& a = s.all[order[i]];
    std::printf("  %zu %d %d %d: %s %lld %d\n", order[i], a.level, a.play, a.step, kind_name(a.answer.kind),
                a.answer.work, a.slices);
  }
  return s.problems ? 1 : 0;
}
