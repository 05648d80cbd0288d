// Level candidates built from a walk: the marker's own path over a patch of the board, with the
// count of each cell set to the times the path leaves it, arrows where it passes straight once,
// teleports where it jumps.
#pragma once
#include "game/rules/rules.h"

#include <random>

struct walk_params {
  int region = 20;          // cells in the patch the walk covers (start and goal included)
  int extra_steps = 10;     // steps beyond one departure per cell
  int max_count = 3;        // highest count cell
  int pairs = 0;            // teleport pairs the walk jumps through
  double arrow_share = 0.0; // share of straight single passes turned into arrows
  int min_arrows = 0;
  double revisit_bias = 1.0; // > 1: prefers cells already walked (higher counts), < 1: fresh ones
  double straight_bias = 1.0; // > 1: prefers going on in the same direction (room for arrows)
  int hubs = 0;              // cells the walk is drawn back to (the high counts)
  double hub_pull = 4.0;
};

// Fills cells[x][y] with a level the walk solves. Returns false when this try went nowhere
// (the caller tries again with the same generator, which has moved on).
bool walk_level(const walk_params& p, std::mt19937& rng, int cells[BOARD_SIZE][BOARD_SIZE]);
