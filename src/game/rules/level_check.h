// Checks of one level of the set (the cells it holds, its size, a first step, a solution) and the
// figures the level tool prints for it, difficulty among them.
#pragma once
#include "game/rules/level_analysis.h"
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
  int first_moves = 0;  // moves open from the start
  level_analysis figures; // the exact figures, difficulty among them (when asked for)
};

struct check_options {
  long long node_limit = 20000000;
  bool figures = true; // also work out the exact figures (costs a search over every play)
  analysis_options analysis;
};

// cells[x][y] as read from the file, without mapping unknown codes.
level_report check_level(const int cells[BOARD_SIZE][BOARD_SIZE],
                         const check_options& options = check_options());

// Replays a move string through the rules engine itself (check_step, start_step, advance_step)
// from the level's start; true when every step is allowed and the last one finishes the level.
bool replay_solution(const int cells[BOARD_SIZE][BOARD_SIZE], const std::string& moves,
                     std::string* why = nullptr);
