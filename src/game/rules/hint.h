// The hint: from the board as it stands, the next step of a shortest way to clear the level; on
// a board that can no longer be cleared, how many undos bring back one that can. The work is
// bounded: it comes in slices (one per frame in the game) and, past a total, the answer is "no
// hint" rather than a game that stops answering.
#pragma once
#include "game/rules/rules.h"
#include "game/rules/solver.h"

#include <memory>
#include <string>
#include <vector>

enum hint_kind {
  HINT_NONE,    // no answer within the work allowed, or nothing to hint (a step runs, level done)
  HINT_STEP,    // the level can be cleared: take the step `dir`
  HINT_UNDO,    // lost: `undos` undos bring back the latest board from which it can be cleared
  HINT_RESTART, // lost, and no board the undo history reaches can be cleared
  HINT_NO_WAY   // lost, and the history reaches the level's start, which cannot be cleared either
};

struct hint_answer {
  hint_kind kind = HINT_NONE;
  int dir = DIR_NONE; // HINT_STEP
  int undos = 0;      // HINT_UNDO
  long long work = 0; // solver work spent, in all slices (see work_meter)
};

// Work per slice: with the game frame around it, a frame stays within the handheld's budget
// (measured in docs/performance.md).
const long long HINT_SLICE = 60000;
// Work in all before the answer is "no hint": twenty slices, a second of frames.
const long long HINT_TOTAL_WORK = 20 * HINT_SLICE;

// A winning line met by earlier hints, so that a player who follows the hints (or comes back to
// a board on the line) is answered without a new search.
class hint_memory {
public:
  void forget();
  // The step the remembered line takes from f, or DIR_NONE when f is not on it.
  int step_from(const fast_board& f) const;
  // Remembers the line `moves` played from f (as far as the rules allow it).
  void remember(const fast_board& f, const std::string& moves);

private:
  std::vector<fast_board> line; // line[i]: the board before moves[i]
  std::string moves;
};

// One hint, worked out over as many calls to work() as it needs.
class hint_search {
public:
  hint_search();
  ~hint_search();
  hint_search(const hint_search&) = delete;
  hint_search& operator=(const hint_search&) = delete;

  // Starts the hint for board b; the board is copied. memory, when given, is used and added to;
  // it must outlive the search.
  void start(const board_state& b, hint_memory* memory = nullptr);
  // Works on the hint for about `slice` units; true when the answer is ready.
  bool work(long long slice = HINT_SLICE);
  bool busy() const { return phase != DONE; }
  const hint_answer& answer() const { return result; }
  // Drops the hint being worked on (busy() is false after it, the answer is HINT_NONE).
  void stop();
  // What the searches showed stays true for every later board; a level start may clear it.
  void forget_facts();

  long long total_limit = HINT_TOTAL_WORK;

private:
  enum stage { HERE, GROWING, HALVING, DONE };
  class undo_boards;
  void finish(hint_kind kind);
  void finish_unreached();
  bool take(int& probe_result, const fast_board& f, work_meter& meter, std::string* moves);

  stage phase = DONE;
  hint_answer result;
  hint_memory* memory = nullptr;
  fast_board now = {};
  std::unique_ptr<undo_boards> history;
  solve_cache cache;
  int next = 0, lost = 0, won = -1; // undos: the next to try, the most known lost, the fewest known won
};

// The hint for board b in one go, within `work_limit`: HINT_NONE when it needs more.
hint_answer find_hint(const board_state& b, long long work_limit = HINT_TOTAL_WORK,
                      hint_memory* memory = nullptr);

// Whether two compact boards are the same position.
bool same_board(const fast_board& a, const fast_board& b);
