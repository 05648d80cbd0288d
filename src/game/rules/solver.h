// A solver for the puzzle: depth-first search over whole boards with a table of boards already
// known to be lost and a test that throws away boards that can no longer be cleared.
#pragma once
#include "game/rules/rules.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// A compact board for search. It follows the rules of check_step / finish_step exactly (a test
// plays both side by side): cell[x * 10 + y] holds the code of column x, row y.
struct fast_board {
  int8_t cell[BOARD_SIZE * BOARD_SIZE];
  int8_t pos;      // the marker's cell, x * 10 + y
  int8_t positive; // cells with a code above 0
};

// Copies the board's cells and the marker's cell. Returns false when the marker is off the board.
bool fast_from_board(fast_board& f, const board_state& b);
// The same from a level of the store (level 1..80): the marker on the last start by columns.
// Returns false when the level has no start.
bool fast_from_level(fast_board& f, const int cells[BOARD_SIZE][BOARD_SIZE]);
// Cell the marker would step into going dir, or -1 when check_step refuses the step.
int fast_target(const fast_board& f, int dir);
// Takes an allowed step: lowers or destroys the cell left, enters the target, jumps through a
// teleport. `target` must come from fast_target.
void fast_step(fast_board& f, int target);
// level_done after a step: the one positive cell left is a goal.
bool fast_done(const fast_board& f);

enum solve_outcome { SOLVE_SOLVED, SOLVE_UNSOLVABLE, SOLVE_UNKNOWN };

// Work done by the solver, counted in the steps of its inner loops (each a few dozen machine
// instructions at most), and the amount after which it must give up. A search that gives up
// answers "unknown", never "unsolvable": nothing is concluded from work cut short.
struct work_meter {
  long long used = 0;
  long long limit = -1; // no limit
  void add(long long n) { used += n; }
  bool spent() const { return limit >= 0 && used > limit; }
};

// What searches have shown about boards, kept from one search to the next: the boards that are
// lost and, for the others, the choices of teleport sides under which they have no plan in one
// piece. A search given the cache skips what it already shows and adds what it finds, so a
// search cut short by its meter and run again goes on from about where it stopped.
class solve_cache {
public:
  solve_cache();
  ~solve_cache();
  solve_cache(const solve_cache&) = delete;
  solve_cache& operator=(const solve_cache&) = delete;
  void clear();
  size_t facts() const; // boards and side choices held
  struct tables;
  std::unique_ptr<tables> held;
};

struct solve_options {
  long long node_limit = 20000000; // boards looked at before the answer is "unknown"
  int order[4] = {DIR_RIGHT, DIR_LEFT, DIR_DOWN, DIR_UP};
  bool prune = true; // decide boards from their plans (see solver.cpp); false: plain search
  long long plan_budget = 2000; // plans looked at per board before falling back on search
  work_meter* meter = nullptr; // when set, the work is counted there and bounded by its limit
  solve_cache* cache = nullptr; // when set, what earlier searches showed is used and added to
};

struct solve_result {
  solve_outcome outcome = SOLVE_UNKNOWN;
  std::string moves;   // 'R' 'L' 'D' 'U' per step, when solved
  long long nodes = 0; // boards looked at
};

solve_result solve(const fast_board& start, const solve_options& options = solve_options());

// True when the board can be shown to be lost without stepping: the goal is gone, some cell
// can no longer be reached, or no plan of the remaining steps exists in one piece (within a
// budget). Never true for a board that can still be cleared.
bool board_is_dead(const fast_board& f);
// The quick part of that test alone: the goal gone, a cell out of reach, or the departures and
// entries still to come on the checkerboard's two colours out of balance. Far cheaper.
bool board_is_dead_quick(const fast_board& f);

// The letter of a direction in a move string, and back (DIR_NONE for any other letter).
char dir_letter(int dir);
int letter_dir(char c);
