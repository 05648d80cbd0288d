// Builds a level from a walk of the marker: the walk is the level's first known solution.
#include "walk.h"

#include <algorithm>
#include <vector>

namespace {

const int N = BOARD_SIZE * BOARD_SIZE;
// Direction tables for 1 to 4, the values the loops below use; entry 0 moves nowhere.
const int DX[5] = {0, 1, -1, 0, 0};
const int DY[5] = {0, 0, 0, 1, -1};

// Cells are x * BOARD_SIZE + y; -1 means the step leaves the board.
int step_to(int i, int dir) {
  int x = i / BOARD_SIZE + DX[dir], y = i % BOARD_SIZE + DY[dir];
  if (x < 0 || y < 0 || x >= BOARD_SIZE || y >= BOARD_SIZE) return -1;
  return x * BOARD_SIZE + y;
}

// Any direction other than right, left or down gives the up arrow.
int arrow_code(int dir) {
  switch (dir) {
  case DIR_RIGHT: return CELL_RIGHT;
  case DIR_LEFT: return CELL_LEFT;
  case DIR_DOWN: return CELL_DOWN;
  default: return CELL_UP;
  }
}

// Own draws rather than the standard distributions, whose results differ between libraries:
// the same seed must give the same levels everywhere.
double uniform(std::mt19937& rng) { return rng() / 4294967296.0; }
int below(std::mt19937& rng, int n) { return n > 0 ? static_cast<int>(rng() % static_cast<unsigned>(n)) : 0; }

// A Fisher–Yates shuffle with the file's own draws, so the order depends only on the seed.
template <class T> void shuffle(std::vector<T>& v, std::mt19937& rng) {
  for (int i = static_cast<int>(v.size()) - 1; i > 0; i--) std::swap(v[i], v[below(rng, i + 1)]);
}

// With weights {1, 3} and r = 2, the first weight leaves 1 and the second takes r below 0, giving
// index 1. It returns -1 when there is nothing to choose, and the last index absorbs rounding.
int pick(std::mt19937& rng, const std::vector<double>& weights) {
  double total = 0;
  for (double w : weights) total += w;
  if (total <= 0) return -1;
  double r = uniform(rng) * total;
  for (size_t i = 0; i < weights.size(); i++) {
    r -= weights[i];
    if (r <= 0) return static_cast<int>(i);
  }
  return static_cast<int>(weights.size()) - 1;
}

// A connected patch of `size` cells grown from a random seed.
std::vector<bool> grow_region(int size, std::mt19937& rng) {
  std::vector<bool> in(N, false);
  int seed = below(rng, N);
  in[seed] = true;
  int count = 1;
  while (count < size) {
    std::vector<int> frontier;
    std::vector<double> weights;
    for (int i = 0; i < N; i++) {
      if (in[i]) continue;
      int touching = 0;
      for (int d = 1; d <= 4; d++) {
        int j = step_to(i, d);
        if (j >= 0 && in[j]) touching++;
      }
      if (!touching) continue;
      frontier.push_back(i);
      // A cell touching the patch on two sides weighs 4 against 1.
      weights.push_back(touching * touching); // compact patches with a ragged edge
    }
    int k = pick(rng, weights);
    // The frontier is empty only when the patch fills the board, and then the patch stays smaller
    // than asked.
    if (k < 0) break;
    in[frontier[k]] = true;
    count++;
  }
  return in;
}

// Steps from every cell to the goal inside the patch.
std::vector<int> distances(const std::vector<bool>& in, int goal) {
  // 1000 stays on cells outside the patch or cut off from the goal.
  std::vector<int> dist(N, 1000);
  std::vector<int> queue{goal};
  dist[goal] = 0;
  for (size_t h = 0; h < queue.size(); h++)
    for (int d = 1; d <= 4; d++) {
      int j = step_to(queue[h], d);
      if (j >= 0 && in[j] && dist[j] > dist[queue[h]] + 1) {
        dist[j] = dist[queue[h]] + 1;
        queue.push_back(j);
      }
    }
  return dist;
}

} // namespace

bool walk_level(const walk_params& p, std::mt19937& rng, int cells[BOARD_SIZE][BOARD_SIZE]) {
  std::vector<bool> in = grow_region(std::min(p.region, N), rng);
  std::vector<int> members;
  for (int i = 0; i < N; i++)
    if (in[i]) members.push_back(i);
  if (members.size() < 3) return false;
  int goal = members[below(rng, members.size())];
  int start = members[below(rng, members.size())];
  // start and goal are drawn independently; when they are the same cell, this try fails.
  if (start == goal) return false;
  std::vector<int> dist = distances(in, goal);
  std::vector<double> pull(N, 1.0); // hubs draw the walk back again and again: high counts
  // Hubs are drawn with repeats, so fewer cells than hubs may be pulled.
  for (int h = 0; h < p.hubs; h++) pull[members[below(rng, members.size())]] = p.hub_pull;

  std::vector<int> departures(N, 0), entries(N, 0), in_dir(N, 0), out_dir(N, 0);
  std::vector<bool> blocked(N, false); // never entered again: start, goal, teleports
  std::vector<int> code(N, 0);
  blocked[goal] = true;
  blocked[start] = true;
  code[start] = CELL_START;
  code[goal] = CELL_GOAL;

  // One departure for each member but the goal, plus the extra steps: 20 cells and 10 extra give
  // 29.
  const int wanted = static_cast<int>(members.size()) - 1 + p.extra_steps;
  // Steps after which the walk jumps through its teleport pairs.
  std::vector<int> jumps;
  for (int k = 0; k < p.pairs; k++)
    jumps.push_back(2 + below(rng, std::max(3, wanted - 4) - 1));
  std::sort(jumps.begin(), jumps.end());
  int pairs_used = 0;

  int cur = start, steps = 0, last_dir = 0;
  // The guard caps the walk; when it runs out, the check after the loop refuses the walk.
  for (int guard = 0; guard < 4 * N * 9; guard++) {
    int covered = 0;
    for (int i : members) covered += (departures[i] > 0 || blocked[i]) ? 1 : 0;
    // The walk has enough once the steps are taken, nine in ten members are left or blocked (18 of
    // 20), and every pair is used.
    bool enough = steps >= wanted && covered * 10 >= static_cast<int>(members.size()) * 9 &&
                  pairs_used == p.pairs;
    // It stops next to the goal; this last departure counts as the move into the goal.
    if (enough && dist[cur] == 1) {
      departures[cur]++;
      break;
    }

    // Requiring code[cur] to be 0 keeps a jump from starting on the start or on a teleport exit.
    if (pairs_used < p.pairs && steps >= jumps[pairs_used] && code[cur] == 0) {
      // Enter a fresh neighbour and come out of a fresh cell elsewhere in the patch.
      std::vector<int> doors, exits;
      for (int d = 1; d <= 4; d++) {
        int j = step_to(cur, d);
        if (j >= 0 && in[j] && !blocked[j] && entries[j] == 0 && departures[j] == 0) doors.push_back(j);
      }
      if (!doors.empty()) {
        int door = doors[below(rng, doors.size())];
        for (int i : members) {
          int dx = std::abs(i / BOARD_SIZE - door / BOARD_SIZE), dy = std::abs(i % BOARD_SIZE - door % BOARD_SIZE);
          // The exit is fresh and at least 3 steps from the door.
          if (i != door && i != cur && !blocked[i] && entries[i] == 0 && departures[i] == 0 && dx + dy >= 3)
            exits.push_back(i);
        }
        if (!exits.empty()) {
          int out = exits[below(rng, exits.size())];
          // swap decides which cell of the pair carries the +3 code.
          bool swap = uniform(rng) < 0.5;
          code[door] = CELL_TELEPORT_FIRST + pairs_used + (swap ? 3 : 0);
          code[out] = CELL_TELEPORT_FIRST + pairs_used + (swap ? 0 : 3);
          blocked[door] = blocked[out] = true;
          departures[cur]++;
          // A departure by jump is no straight pass, and setting last_dir to 0 stops the straight
          // bias from carrying over.
          out_dir[cur] = -1;
          entries[door]++;
          cur = out;
          last_dir = 0;
          pairs_used++;
          steps++;
          continue;
        }
      }
    }

    // When no jump happened, the walk takes one ordinary step.
    std::vector<int> next, dirs;
    std::vector<double> weights;
    for (int d = 1; d <= 4; d++) {
      int j = step_to(cur, d);
      if (j < 0 || !in[j] || blocked[j] || departures[j] >= p.max_count) continue;
      // A fresh cell weighs 1; a walked hub with pull 4, left once, under revisit_bias 2 weighs 2
      // * 4 / 2 = 4.
      double w = departures[j] == 0 ? 1.0 : p.revisit_bias * pull[j] / (1 + departures[j]);
      if (d == last_dir) w *= p.straight_bias;
      // After wanted steps, cells nearer the goal weigh 4 times as much and the others half.
      if (steps >= wanted) w *= dist[j] < dist[cur] ? 4.0 : 0.5; // head for the goal
      next.push_back(j);
      dirs.push_back(d);
      weights.push_back(w);
    }
    int k = pick(rng, weights);
    // No open neighbour means a dead end, and this try fails.
    if (k < 0) return false;
    int j = next[k];
    departures[cur]++;
    // A direction is kept only for the first departure or entry; -1 marks a cell met more than
    // once.
    out_dir[cur] = departures[cur] == 1 ? dirs[k] : -1;
    entries[j]++;
    in_dir[j] = entries[j] == 1 ? dirs[k] : -1;
    cur = j;
    last_dir = dirs[k];
    steps++;
  }
  if (dist[cur] != 1 || departures[cur] == 0) return false;
  for (int i = 0; i < N; i++)
    if (departures[i] > 9) return false;

  // Arrows where the walk passed straight through once.
  std::vector<int> straight;
  for (int i = 0; i < N; i++)
    if (code[i] == 0 && departures[i] == 1 && entries[i] == 1 && in_dir[i] > 0 && in_dir[i] == out_dir[i])
      straight.push_back(i);
  shuffle(straight, rng);
  // The share is rounded, so 0.3 of 7 gives int(2.6) = 2, then raised to min_arrows; too few
  // straight cells fail the try.
  int arrows = std::max(p.min_arrows, static_cast<int>(p.arrow_share * straight.size() + 0.5));
  if (arrows > static_cast<int>(straight.size())) return false;
  for (int k = 0; k < arrows; k++) code[straight[k]] = arrow_code(in_dir[straight[k]]);

  for (int i = 0; i < N; i++) {
    int c = code[i];
    // Other visited cells hold their departure count, and untouched cells stay 0.
    if (c == 0 && departures[i] > 0) c = departures[i];
    cells[i / BOARD_SIZE][i % BOARD_SIZE] = c;
  }
  return true;
}
