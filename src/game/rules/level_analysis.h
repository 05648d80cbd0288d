// Exact figures of one level, from every board a play can reach: how many solutions it has, how
// much of a winning play is forced, decided or free, how long a wrong first move can go on, and
// two difficulty figures (a random player's and a looking-ahead player's chance to win).
#pragma once
#include "game/rules/solver.h"

struct analysis_options {
  double solution_cap = 1e6;          // more solutions than this: counting stops ("capped")
  long long board_budget = 3000000;   // boards looked at while counting, before giving up
  long long survival_budget = 3000000; // boards looked at for the longest losing play
  int lookahead = 2;                  // moves the looking-ahead player sees past each move
  // When above 0, the longest losing play is only looked for beyond this share of the solution:
  // a level whose wrong moves all end sooner reports that share (survival_at_most_floor).
  double survival_floor = 0;
  bool find_survival = true; // false: skip the longest losing play (survival stays -1)
  // Boards with at least this many moves left get the solver's full dead-board test, the
  // others only its quick part (the full test costs more than it saves near the end).
  int full_test_moves = 0;
};

// Every move of a winning play is made from a board with one or more open moves:
//   forced   - exactly one open move;
//   decisive - several open moves, and at least one of them loses the level (after it no play
//              reaches the goal);
//   free     - several open moves, and every one of them still lets the level be won.
// The shares are the mean over all solutions, each solution counted once.
struct level_analysis {
  bool complete = false;  // every figure below is exact (no cap or budget was reached)
  bool solvable = false;
  bool capped = false;    // more than solution_cap solutions
  int moves = 0;          // length of every solution (each move uses up one departure)
  double solutions = 0;   // number of distinct winning move sequences
  double forced = 0, decisive = 0, free_moves = 0; // shares of a winning play's moves
  double decisions = 0;   // decisive moves in a winning play (mean over the solutions)
  // The first chance to go wrong: the boards reachable by winning moves on which, for the first
  // time along the way, some open move loses. Survival is the longest play, in moves from the
  // start, that takes such a losing move and goes on until no move is open. -1: no move loses.
  int survival = -1;
  bool survival_exact = true; // false: the budget ran out and survival is a lower bound
  bool survival_at_most_floor = false; // survival is the floor asked for; the truth is no longer
  int first_chance = -1;      // moves made before the first chance to go wrong (-1: none)
  // Difficulty: -log2 of the chance that a player who picks each move at random among the open
  // ones wins (so 1 per even two-way decision, 0 for a level without a losing move).
  double difficulty = 0;
  // The same for a player who never takes a move whose loss shows within `lookahead` more moves
  // (every play that long gets stuck) or that leaves a cell nothing can step into.
  double lookahead_difficulty = 0;
  long long boards = 0;       // boards looked at, both searches
};

level_analysis analyse_level(const fast_board& start, const analysis_options& options = analysis_options());

// How much two levels overlap: the most cells holding the same code when one level is shifted,
// turned or mirrored onto the other (arrows turn with it, every teleport counts as one kind),
// divided by the cells of the larger level. Above 0.5 the two are near-copies.
double level_overlap(const int a[BOARD_SIZE][BOARD_SIZE], const int b[BOARD_SIZE][BOARD_SIZE]);
