// What the level set as a whole must be: eight worlds of ten levels whose figures meet the
// set's goals (few solutions, real decisions, wrong moves that show soon, readable lengths, an
// order by difficulty, no near-copies). Prints the tables the level documentation shows.
#pragma once
#include "game/rules/level_check.h"

#include <vector>

const int WORLDS = 8;
const int WORLD_LEVELS = LEVEL_COUNT / WORLDS;

struct set_level {
  int number = 0;
  int cells[BOARD_SIZE][BOARD_SIZE] = {};
  level_report report;
};

// Prints the world table, the two difficulty figures' agreement, the nearest pair of levels and
// one line per goal; returns the number of goals not met.
int report_goals(const std::vector<set_level>& set);
