// Routes: the ground they are drawn on, the level a route makes, random routes, and the small
// changes the designer tries.
#include "route.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Own draws rather than the standard distributions, whose results differ between libraries:
// the same seed must give the same levels everywhere.
int below(std::mt19937& rng, int n) { return n > 0 ? static_cast<int>(rng() % static_cast<unsigned>(n)) : 0; }

// Cells are numbered x * BOARD_SIZE + y; -1 means the step would leave the board.
int step_to(int i, int dir) {
  int x = i / BOARD_SIZE, y = i % BOARD_SIZE, dx, dy;
  dir_delta(dir, dx, dy);
  x += dx;
  y += dy;
  if (x < 0 || y < 0 || x >= BOARD_SIZE || y >= BOARD_SIZE) return -1;
  return x * BOARD_SIZE + y;
}

// Tries the four directions in turn, so DIR_NONE comes back when b is not a side neighbour of a: a
// diagonal, a far cell or a itself.
int dir_between(int a, int b) {
  for (int d = DIR_RIGHT; d <= DIR_UP; d++)
    if (step_to(a, d) == b) return d;
  return DIR_NONE;
}

// Steps apart along rows and columns; route_level refuses a teleport pair whose cells are the same
// or side by side, that is, a distance below 2.
int distance(int a, int b) {
  return std::abs(a / BOARD_SIZE - b / BOARD_SIZE) + std::abs(a % BOARD_SIZE - b % BOARD_SIZE);
}

// A cell that a piece crosses twice counts 2.
std::vector<int> visits(const route& r) {
  std::vector<int> v(BOARD_CELLS, 0);
  for (const std::vector<int>& p : r.pieces)
    for (int c : p) v[c]++;
  return v;
}

// Cells the route must not pass through again: the start, the goal and the teleports, which are
// the ends of the pieces.
std::vector<char> fixed_cells(const route& r) {
  // An empty piece marks nothing, and a one-cell piece marks its only cell.
  std::vector<char> fixed(BOARD_CELLS, 0);
  for (const std::vector<int>& p : r.pieces)
    if (!p.empty()) fixed[p.front()] = fixed[p.back()] = 1;
  return fixed;
}

// The cells a piece on island `home` may not step into.
std::vector<char> blocked_for(const route& r, const ground& g, int home) {
  // Cells of other islands and cells outside every island (island -1) are blocked too.
  std::vector<char> blocked = fixed_cells(r);
  for (int c = 0; c < BOARD_CELLS; c++)
    if (g.island[c] != home) blocked[c] = 1;
  return blocked;
}

// A way from a to b (neither included) that avoids the blocked cells: a few random steps, then
// a shortest way with random ties.
bool find_way(std::mt19937& rng, int a, int b, const std::vector<char>& blocked, int wander,
              std::vector<int>& way) {
  way.clear();
  int cur = a;
  // The wander steps may cross the way's own cells again, but never a or b.
  for (int s = 0; s < wander; s++) {
    int options[4], n = 0;
    for (int d = DIR_RIGHT; d <= DIR_UP; d++) {
      int j = step_to(cur, d);
      if (j >= 0 && !blocked[j] && j != b && j != a) options[n++] = j;
    }
    if (!n) break;
    cur = options[below(rng, n)];
    way.push_back(cur);
  }
  // A breadth-first search from b back towards cur. -2 marks an unreached cell and -1 marks b as
  // the root; any other value is the next cell on the way to b.
  std::vector<int> from(BOARD_CELLS, -2);
  std::vector<int> queue{b};
  from[b] = -1;
  int order[4] = {DIR_RIGHT, DIR_LEFT, DIR_DOWN, DIR_UP};
  // The search order is shuffled with the file's own draws, so the choice among equally short ways
  // depends only on the seed.
  for (int k = 3; k > 0; k--) std::swap(order[k], order[below(rng, k + 1)]);
  for (size_t h = 0; h < queue.size() && from[cur] == -2; h++)
    for (int d : order) {
      int j = step_to(queue[h], d);
      if (j < 0 || from[j] != -2) continue;
      // cur may be reached even when blocked: with no wander, cur is a itself, the one time a is
      // allowed.
      if (j != cur && (blocked[j] || j == a)) continue;
      from[j] = queue[h];
      queue.push_back(j);
    }
  if (from[cur] == -2) return false;
  // Follows the chain from cur towards b, leaving b out; when cur is next to b, the chain adds
  // nothing and a joins b directly.
  for (int c = from[cur]; c != b && c >= 0; c = from[c]) way.push_back(c);
  return true;
}

bool reroute(std::mt19937& rng, const ground& g, route& r) {
  int k = below(rng, r.pieces.size());
  std::vector<int>& p = r.pieces[k];
  int n = static_cast<int>(p.size());
  if (n < 2) return false;
  // i is at most n - 2, and j lies 1 to 8 places after it, capped at the last cell: with n = 5, i
  // = 2 and a draw of 6, j = min(4, 9) = 4.
  int i = below(rng, n - 1), j = std::min(n - 1, i + 1 + below(rng, 8));
  std::vector<char> blocked = blocked_for(r, g, r.home[k]);
  std::vector<int> way;
  if (!find_way(rng, p[i], p[j], blocked, below(rng, 6), way)) return false;
  // Keeps p[0..i], then the new way, then p[j..]; counts are not checked here, and route_level
  // refuses a route that breaks them.
  std::vector<int> next(p.begin(), p.begin() + i + 1);
  next.insert(next.end(), way.begin(), way.end());
  next.insert(next.end(), p.begin() + j, p.end());
  p = next;
  return true;
}

// A fresh cell next to `at` on the island: one the route never visits.
int fresh_next_to(std::mt19937& rng, const route& r, const ground& g, int home, int at) {
  std::vector<int> seen = visits(r);
  int options[4], m = 0;
  for (int d = DIR_RIGHT; d <= DIR_UP; d++) {
    int j = step_to(at, d);
    if (j >= 0 && !seen[j] && g.island[j] == home) options[m++] = j;
  }
  return m ? options[below(rng, m)] : -1;
}

bool move_end(std::mt19937& rng, const ground& g, route& r) {
  int k = below(rng, r.pieces.size());
  std::vector<int>& p = r.pieces[k];
  int n = static_cast<int>(p.size());
  if (n < 3) return false;
  // With n = 9, 3 + below(rng, 5) gives t from 3 to 7, so the old end is always dropped and at
  // least a third of the piece stays.
  int t = n / 3 + below(rng, n - 1 - n / 3); // the last cell kept
  p.resize(t + 1);
  std::vector<char> blocked = blocked_for(r, g, r.home[k]);
  // The blocked cells are taken after the cut, which makes the kept last cell an end; clearing it
  // lets the extra steps pass back over it.
  blocked[p.back()] = 0;
  int cur = p.back(), extra = below(rng, 7);
  for (int s = 0; s < extra; s++) {
    int options[4], m = 0;
    for (int d = DIR_RIGHT; d <= DIR_UP; d++) {
      int j = step_to(cur, d);
      // The first cell is an end and must stay met once.
      if (j >= 0 && !blocked[j] && j != p.front()) options[m++] = j;
    }
    if (!m) break;
    cur = options[below(rng, m)];
    p.push_back(cur);
  }
  int end = fresh_next_to(rng, r, g, r.home[k], cur);
  if (end < 0) return false;
  p.push_back(end);
  return true;
}

bool move_begin(std::mt19937& rng, const ground& g, route& r) {
  int k = below(rng, r.pieces.size());
  std::vector<int>& p = r.pieces[k];
  if (below(rng, 2)) {
    int begin = fresh_next_to(rng, r, g, r.home[k], p.front());
    if (begin < 0) return false;
    p.insert(p.begin(), begin);
    return true;
  }
  // Removes 1 to 3 cells from the front, only when at least two cells remain: a four-cell piece
  // may lose 1 or 2, not 3.
  int d = 1 + below(rng, 3);
  if (d + 2 > static_cast<int>(p.size())) return false;
  p.erase(p.begin(), p.begin() + d);
  return true; // the level check refuses a first cell that the route comes back to
}

bool toggle_arrow(std::mt19937& rng, route& r) {
  const std::vector<int>& p = r.pieces[below(rng, r.pieces.size())];
  if (p.size() < 3) return false;
  // The index runs from 1 to size - 2, so the piece's ends never get an arrow.
  r.arrow[p[1 + below(rng, p.size() - 2)]] ^= 1;
  return true;
}

} // namespace

bool grow_ground(std::mt19937& rng, const std::vector<int>& sizes, ground& out) {
  ground g;
  // near[c]: island of a cell at most one step away (also diagonally), to keep islands apart.
  auto near_other = [&g](int c, int island) {
    int x = c / BOARD_SIZE, y = c % BOARD_SIZE;
    for (int dx = -1; dx <= 1; dx++)
      for (int dy = -1; dy <= 1; dy++) {
        int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= BOARD_SIZE || ny >= BOARD_SIZE) continue;
        int o = g.island[nx * BOARD_SIZE + ny];
        if (o >= 0 && o != island) return true;
      }
    return false;
  };
  // Islands grow in the order of sizes, and island k is numbered k, so each later island must fit
  // around the earlier ones.
  for (size_t k = 0; k < sizes.size(); k++) {
    int island = static_cast<int>(k);
    std::vector<int> seeds;
    for (int c = 0; c < BOARD_CELLS; c++)
      if (g.island[c] < 0 && !near_other(c, island)) seeds.push_back(c);
    if (seeds.empty()) return false;
    g.island[seeds[below(rng, seeds.size())]] = island;
    for (int count = 1; count < sizes[k]; count++) {
      std::vector<int> frontier, weight;
      for (int c = 0; c < BOARD_CELLS; c++) {
        if (g.island[c] >= 0 || near_other(c, island)) continue;
        int touching = 0;
        for (int d = DIR_RIGHT; d <= DIR_UP; d++) {
          int j = step_to(c, d);
          if (j >= 0 && g.island[j] == island) touching++;
        }
        if (!touching) continue;
        frontier.push_back(c);
        // A cell touching the island on three sides weighs 27, and on one side weighs 1, so bays
        // fill first.
        weight.push_back(touching * touching * touching); // compact, with a ragged edge
      }
      if (frontier.empty()) return false;
      int total = 0;
      for (int w : weight) total += w;
      int pick = below(rng, total), at = 0;
      while (pick >= weight[at]) pick -= weight[at++];
      g.island[frontier[at]] = island;
    }
  }
  g.islands = static_cast<int>(sizes.size());
  // out is written only on success.
  out = g;
  return true;
}

int route_moves(const route& r) {
  int cells = 0;
  for (const std::vector<int>& p : r.pieces) cells += static_cast<int>(p.size());
  // Pieces of 4 and 3 cells give 7 - 2 = 5 moves.
  return cells - static_cast<int>(r.pieces.size()); // a piece of n cells makes n - 1 moves
}

bool route_level(const route& r, const ground& g, const route_limits& limits,
                 int cells[BOARD_SIZE][BOARD_SIZE]) {
  const int pieces = static_cast<int>(r.pieces.size());
  // One to four pieces, meaning up to three jumps, one for each entry of second.
  if (pieces < 1 || pieces > 4 || static_cast<int>(r.home.size()) != pieces) return false;
  std::vector<int> seen(BOARD_CELLS, 0), leaves(BOARD_CELLS, 0), in_dir(BOARD_CELLS, 0),
      out_dir(BOARD_CELLS, 0), passes(BOARD_CELLS, 0);
  for (int k = 0; k < pieces; k++) {
    const std::vector<int>& p = r.pieces[k];
    if (p.size() < 2) return false;
    for (size_t i = 0; i < p.size(); i++) {
      int c = p[i];
      if (c < 0 || c >= BOARD_CELLS || g.island[c] != r.home[k]) return false;
      seen[c]++;
      if (i + 1 < p.size()) {
        // leaves counts departures, while out_dir and in_dir keep the last direction seen.
        int d = dir_between(c, p[i + 1]);
        if (d == DIR_NONE) return false;
        leaves[c]++;
        out_dir[c] = d;
        in_dir[p[i + 1]] = d;
        // A straight pass through: entered and left the same way.
        if (i > 0 && dir_between(p[i - 1], c) == d) passes[c]++;
      }
    }
  }
  const int start = r.pieces.front().front(), goal = r.pieces.back().back();
  std::vector<int> code(BOARD_CELLS, 0);
  // Met once each, so the route never comes back to the start or the goal.
  if (seen[start] != 1 || seen[goal] != 1) return false;
  for (int k = 0; k + 1 < pieces; k++) {
    int t = r.pieces[k].back(), u = r.pieces[k + 1].front();
    if (seen[t] != 1 || seen[u] != 1 || distance(t, u) < 2) return false;
    // Pair k gets CELL_TELEPORT_FIRST + k, plus 3 when second[k] is set; the cell the jump lands
    // on gets the partner code.
    code[t] = CELL_TELEPORT_FIRST + k + (r.second[k] ? 3 : 0);
    code[u] = teleport_partner(code[t]);
  }
  for (int c = 0; c < BOARD_CELLS; c++) {
    // Unvisited cells stay 0, so an arrow flag on a cell off the route is ignored.
    if (!seen[c] || code[c] || c == start || c == goal) continue;
    if (leaves[c] > limits.max_count || leaves[c] < 1) return false;
    // A count cell holds how often the route leaves it.
    code[c] = leaves[c];
    if (r.arrow[c]) {
      // The arrow points the way the cell was entered.
      if (!limits.arrows || seen[c] != 1 || passes[c] != 1) return false;
      code[c] = arrow_of(in_dir[c]);
    }
  }
  // Written last, so these override any code set above.
  code[start] = CELL_START;
  code[goal] = CELL_GOAL;
  for (int c = 0; c < BOARD_CELLS; c++) cells[c / BOARD_SIZE][c % BOARD_SIZE] = code[c];
  return true;
}

bool random_route(std::mt19937& rng, const ground& g, const std::vector<int>& home, int moves,
                  const route_limits& limits, route& out) {
  route r;
  r.home = home;
  r.pieces.resize(home.size());
  std::vector<int> seen(BOARD_CELLS, 0);
  std::vector<char> fixed(BOARD_CELLS, 0);
  const int pieces = static_cast<int>(home.size());
  for (int k = 0; k < pieces; k++) {
    std::vector<int> options;
    for (int c = 0; c < BOARD_CELLS; c++)
      if (g.island[c] == home[k] && !seen[c]) options.push_back(c);
    if (options.empty()) return false;
    int cur = options[below(rng, options.size())];
    std::vector<int>& p = r.pieces[k];
    p.push_back(cur);
    seen[cur]++;
    fixed[cur] = 1;
    // With moves = 20 and two pieces, each piece takes 9 steps and then an end: 11 cells and 10
    // moves, 20 moves in all.
    int length = std::max(1, moves / pieces - 1);
    for (int s = 0; s < length; s++) {
      int all[4], m = 0, fresh[4], f = 0;
      for (int d = DIR_RIGHT; d <= DIR_UP; d++) {
        int j = step_to(cur, d);
        // Skips other islands, piece ends and cells already visited max_count times.
        if (j < 0 || g.island[j] != home[k] || fixed[j] || seen[j] >= limits.max_count) continue;
        all[m++] = j;
        if (!seen[j]) fresh[f++] = j;
      }
      if (!m) break;
      // Four times in five it takes a fresh cell when one exists; otherwise it takes any allowed
      // cell.
      cur = (f && below(rng, 5)) ? fresh[below(rng, f)] : all[below(rng, m)];
      p.push_back(cur);
      seen[cur]++;
    }
    int ends[4], m = 0;
    for (int d = DIR_RIGHT; d <= DIR_UP; d++) {
      int j = step_to(cur, d);
      if (j >= 0 && g.island[j] == home[k] && !seen[j]) ends[m++] = j;
    }
    if (!m) return false;
    int end = ends[below(rng, m)];
    p.push_back(end);
    seen[end]++;
    fixed[end] = 1;
  }
  // All three flags are drawn, even for pairs that have no jump.
  for (int k = 0; k < 3; k++) r.second[k] = static_cast<char>(below(rng, 2));
  int cells[BOARD_SIZE][BOARD_SIZE];
  if (!route_level(r, g, limits, cells)) return false;
  out = r;
  return true;
}

bool change_route(std::mt19937& rng, const ground& g, const route_limits& limits, route& r) {
  // The draw is out of nine: reroute 4, move_end 2, move_begin 1, arrow 1, pair flip 1.
  switch (below(rng, 9)) {
  case 0: case 1: case 2: case 3: return reroute(rng, g, r);
  case 4: case 5: return move_end(rng, g, r);
  case 6: return move_begin(rng, g, r);
  // With arrows off, this draw changes nothing and returns false.
  case 7: return limits.arrows && toggle_arrow(rng, r);
  default:
    // A single piece has no jump, so it falls back to reroute.
    if (r.pieces.size() < 2) return reroute(rng, g, r);
    r.second[below(rng, r.pieces.size() - 1)] ^= 1;
    return true;
  }
}
