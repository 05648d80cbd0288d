// Checks of one level of the set (the cells it holds, its size, a first step, a solution) and the
// figures the level tool prints for it, difficulty among them.
#pragma once
#include "game/rules/solver.h"

#include <string>
#include <vector>

const int MAX_LEVEL_STEPS = 500; // what the undo history can hold without dropping an entry

struct level_report {
  std::vector<std::string> problems; // empty: the level passes
  int cells = 0;       // cells with a code
  int steps = 0;       // departures a solution takes: count cells their number, others 1, goal 0
  int counts = 0, arrows = 0, pairs = 0, max_count = 0;
  solve_outcome outcome = SOLVE_UNKNOWN;
  std::string solution;
  long long nodes = 0;  // boards the solver looked at
  // Along the solution found: steps with more than one move open, and the open moves there
  // that lose the level (traps).
  int choices = 0, traps = 0;
  int first_moves = 0, first_traps = 0; // the same for the first step alone
  double difficulty = 0; // the figure levels are ranked by, see level_difficulty
};

struct check_options {
  long long node_limit = 20000000;
  bool figures = true; // also work out choices, traps and difficulty (costs extra searches)
};

// cells[x][y] as read from the file, without mapping unknown codes.
level_report check_level(const int cells[BOARD_SIZE][BOARD_SIZE],
                         const check_options& options = check_options());

// The difficulty figure: log2 of how many tries a player who picks each step at random among
// the open ones would need, on average, to clear the level (-log2 of the chance that such a
// play clears it). A forced step adds nothing; a step where one of two open moves loses adds
// one. Estimated from `samples` plays that pick at random among the winning moves only, each
// weighted by the product of (winning moves / open moves) along it; the mean of the weights is
// the chance (importance sampling). Deterministic for a given seed.
double level_difficulty(const fast_board& start, int samples = 16, unsigned seed = 1);

// Replays a move string through the rules engine itself (check_step, start_step, advance_step)
// from the level's start; true when every step is allowed and the last one finishes the level.
bool replay_solution(const int cells[BOARD_SIZE][BOARD_SIZE], const std::string& moves,
                     std::string* why = nullptr);
