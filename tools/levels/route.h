// A level described by one of its solutions: the route the marker takes, cell by cell, in
// pieces joined by teleport jumps, with the cells it passes straight through once as arrows. The
// level's cells follow from the route (a count cell holds how often the route leaves it), so the
// level always has at least this one solution. The designer changes routes a little at a time.
#pragma once
#include "game/rules/rules.h"

#include <random>
#include <vector>

const int BOARD_CELLS = BOARD_SIZE * BOARD_SIZE;

// The ground a route is drawn on: the cells it may use, in islands (groups of cells that touch
// side by side; islands never touch one another).
struct ground {
  std::vector<int> island = std::vector<int>(BOARD_CELLS, -1); // island of each cell, -1 outside
  int islands = 0;
};

// Grows `sizes.size()` compact islands of about those sizes, one cell apart at least.
bool grow_ground(std::mt19937& rng, const std::vector<int>& sizes, ground& out);

struct route {
  // piece k runs from the partner of teleport k - 1 (or the start) to teleport k (or the goal);
  // it stays on island home[k].
  std::vector<std::vector<int>> pieces;
  std::vector<int> home;
  std::vector<char> second = std::vector<char>(3, 0); // jump k enters the second teleport of pair k
  std::vector<char> arrow = std::vector<char>(BOARD_CELLS, 0);
};

// What a route may use.
struct route_limits {
  int max_count = 3;
  bool arrows = false;
};

// The level's cells, cells[x][y]. False when the route breaks a rule of the level format or of
// the limits (a cell left more than max_count times, a teleport met twice, a start entered...).
bool route_level(const route& r, const ground& g, const route_limits& limits,
                 int cells[BOARD_SIZE][BOARD_SIZE]);

// A random route of about `moves` moves whose pieces stay on the islands `home` lists.
bool random_route(std::mt19937& rng, const ground& g, const std::vector<int>& home, int moves,
                  const route_limits& limits, route& out);

// A small change: a stretch of a piece taken another way, an end of a piece moved (start, goal
// or a teleport), an arrow put or taken away, a pair turned round. False when it went nowhere.
bool change_route(std::mt19937& rng, const ground& g, const route_limits& limits, route& r);

// Moves of the route (each move leaves one cell; a jump is no move).
int route_moves(const route& r);
