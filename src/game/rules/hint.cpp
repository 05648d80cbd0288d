// The hint's search: the solver from the board as it stands and, on a lost board, from the boards
// the undo history gives back, in slices of work that share what each search has shown.
#include "game/rules/hint.h"

#include <cstring>

namespace {

const int CELLS = BOARD_SIZE * BOARD_SIZE;
// Facts the cache may hold before it starts afresh (each costs 32 bytes of table at most).
const size_t CACHE_FACTS = 8192;

enum { PROBE_WON, PROBE_LOST, PROBE_UNKNOWN };

// The marker stands on a start cell only before the level's first step.
bool at_level_start(const fast_board& f) { return f.cell[f.pos] == CELL_START; }

} // namespace

// The boards after 0, 1, 2 ... undos, made by the rules' own undo on a copy of the board, so that
// they are exactly what the player gets by pressing undo.
class hint_search::undo_boards {
public:
  explicit undo_boards(const board_state& b) : copy(std::make_unique<board_state>(b)) {
    if (copy->undo_count < 0) copy->undo_count = 0;
    if (copy->undo_count > UNDO_CAPACITY) copy->undo_count = UNDO_CAPACITY;
    reachable = copy->undo_count;
  }
  int count() const { return reachable; } // undos the history holds
  // The board after k undos (0 <= k <= count()); false when its marker is off the board.
  bool at(int k, fast_board& out, work_meter& meter) {
    while (static_cast<int>(boards.size()) <= k) {
      if (!boards.empty()) undo_step(*copy);
      meter.add(2 * CELLS);
      fast_board f;
      valid.push_back(fast_from_board(f, *copy));
      boards.push_back(f);
    }
    out = boards[k];
    return valid[k];
  }

private:
  std::unique_ptr<board_state> copy;
  std::vector<fast_board> boards;
  std::vector<bool> valid;
  int reachable = 0;
};

bool same_board(const fast_board& a, const fast_board& b) {
  return a.pos == b.pos && std::memcmp(a.cell, b.cell, sizeof a.cell) == 0;
}

void hint_memory::forget() {
  line.clear();
  moves.clear();
}

int hint_memory::step_from(const fast_board& f) const {
  for (size_t i = 0; i < line.size(); i++)
    if (same_board(line[i], f)) return letter_dir(moves[i]);
  return DIR_NONE;
}

void hint_memory::remember(const fast_board& f, const std::string& winning) {
  forget();
  fast_board g = f;
  for (char c : winning) {
    int target = fast_target(g, letter_dir(c));
    if (target < 0) break; // not a line of the rules: keep what was checked
    line.push_back(g);
    moves.push_back(c);
    fast_step(g, target);
  }
}

hint_search::hint_search() = default;
hint_search::~hint_search() = default;

void hint_search::start(const board_state& b, hint_memory* m) {
  stop();
  memory = m;
  if (b.move_dir != DIR_NONE || b.level_done) return;
  if (!fast_from_board(now, b)) return;
  history = std::make_unique<undo_boards>(b);
  if (cache.facts() > CACHE_FACTS) cache.clear();
  phase = HERE;
}

void hint_search::stop() {
  phase = DONE;
  result = hint_answer();
  history.reset();
  next = lost = 0;
  won = -1;
}

void hint_search::forget_facts() { cache.clear(); }

void hint_search::finish(hint_kind kind) {
  result.kind = kind;
  phase = DONE;
  history.reset();
}

// Every board the history reaches is lost: restart, unless the history goes back to the level's
// start, which then cannot be cleared either.
void hint_search::finish_unreached() {
  work_meter free_of_limit;
  fast_board f;
  bool start = history->at(history->count(), f, free_of_limit) && at_level_start(f);
  result.work += free_of_limit.used;
  finish(start ? HINT_NO_WAY : HINT_RESTART);
}

// One board's probe: won, lost, or unknown (the slice ran out, or the search gave up).
bool hint_search::take(int& probe_result, const fast_board& f, work_meter& meter, std::string* moves) {
  if (fast_done(f) || (memory && memory->step_from(f) != DIR_NONE)) {
    probe_result = PROBE_WON;
    return true;
  }
  solve_options options;
  options.meter = &meter;
  options.cache = &cache;
  solve_result r = solve(f, options);
  if (r.outcome == SOLVE_UNKNOWN) {
    probe_result = PROBE_UNKNOWN;
    return meter.spent(); // a search that gave up on its own is not taken up again
  }
  probe_result = r.outcome == SOLVE_SOLVED ? PROBE_WON : PROBE_LOST;
  if (probe_result == PROBE_WON) {
    if (memory) memory->remember(f, r.moves);
    if (moves) *moves = r.moves;
  }
  return true;
}

bool hint_search::work(long long slice) {
  if (phase == DONE) return true;
  work_meter meter;
  meter.limit = slice;
  while (phase != DONE && !meter.spent()) {
    int probe = PROBE_UNKNOWN;
    fast_board f;
    if (phase == HERE) {
      int dir = memory ? memory->step_from(now) : DIR_NONE;
      if (dir != DIR_NONE) {
        result.dir = dir;
        finish(HINT_STEP);
        break;
      }
      std::string moves;
      if (!take(probe, now, meter, &moves)) {
        finish(HINT_NONE);
        break;
      }
      if (probe == PROBE_UNKNOWN) break; // taken up again in the next slice
      if (probe == PROBE_WON) {
        result.dir = moves.empty() ? DIR_NONE : letter_dir(moves[0]);
        finish(moves.empty() ? HINT_NONE : HINT_STEP);
        break;
      }
      // Lost. A board the history gives back is one step before the next one, so once a board
      // of the history can be cleared, so can every earlier one: the fewest undos are found by
      // doubling the number until a board can be cleared, then halving the gap.
      if (history->count() == 0) {
        finish_unreached();
        break;
      }
      phase = GROWING;
      next = 1;
      continue;
    }
    if (phase == HALVING && won - lost <= 1) {
      result.undos = won;
      finish(HINT_UNDO);
      break;
    }
    const int k = phase == GROWING ? next : lost + (won - lost) / 2;
    if (!history->at(k, f, meter) || !take(probe, f, meter, nullptr)) {
      finish(HINT_NONE);
      break;
    }
    if (probe == PROBE_UNKNOWN) break;
    if (probe == PROBE_WON) {
      won = k;
      phase = HALVING;
    } else {
      lost = k;
      if (phase == GROWING) {
        if (k == history->count()) {
          finish_unreached();
          break;
        }
        next = k * 2 < history->count() ? k * 2 : history->count();
      }
    }
  }
  result.work += meter.used;
  if (phase != DONE && result.work > total_limit) finish(HINT_NONE);
  return phase == DONE;
}

hint_answer find_hint(const board_state& b, long long work_limit, hint_memory* memory) {
  hint_search search;
  search.total_limit = work_limit;
  search.start(b, memory);
  while (!search.work(work_limit)) {
  }
  return search.answer();
}
