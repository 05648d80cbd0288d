// The puzzle solver: a compact copy of the move rules, quick tests for lost boards, plans of
// the remaining steps (a flow over the board's edges, joined into one piece and walked), and a
// depth-first search around them that remembers the boards it has already lost on.
#include "game/rules/solver.h"
#include "game/rules/key_stream.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

const int CELLS = BOARD_SIZE * BOARD_SIZE;

bool is_count(int code) { return code >= 1 && code <= 9; }
bool is_teleport(int code) { return code >= CELL_TELEPORT_FIRST; }

// Neighbour of cell i going dir, or -1 off the board.
struct neighbour_table {
  int8_t next[CELLS][5];
  neighbour_table() {
    for (int i = 0; i < CELLS; i++)
      for (int dir = 0; dir <= DIR_UP; dir++) {
        int x = i / BOARD_SIZE, y = i % BOARD_SIZE, dx, dy;
        dir_delta(dir, dx, dy);
        x += dx;
        y += dy;
        bool off = dir == DIR_NONE || x < 0 || y < 0 || x >= BOARD_SIZE || y >= BOARD_SIZE;
        next[i][dir] = static_cast<int8_t>(off ? -1 : x * BOARD_SIZE + y);
      }
  }
};
const neighbour_table NEIGHBOURS;

int neighbour(int i, int dir) { return dir >= DIR_NONE && dir <= DIR_UP ? NEIGHBOURS.next[i][dir] : -1; }

// First cell, in the order jump_to_partner scans (columns, then rows), holding code.
int find_code(const fast_board& f, int code) {
  for (int i = 0; i < CELLS; i++)
    if (f.cell[i] == code) return i;
  return -1;
}

// Could a step from cell i going dir into its neighbour j ever be allowed, as far as the two
// cells' kinds go? (The goal's "two cells left" condition is not looked at.)
bool may_move(const fast_board& f, int i, int j, int dir) {
  int from = f.cell[i], to = f.cell[j];
  if (is_arrow(from) && from != arrow_of(dir)) return false;
  if (to <= 0 || to == CELL_START) return false;
  if (is_arrow(to) && to != arrow_of(dir)) return false;
  return true;
}

const int DIRS[4] = {DIR_RIGHT, DIR_LEFT, DIR_DOWN, DIR_UP};

} // namespace

char dir_letter(int dir) {
  switch (dir) {
  case DIR_RIGHT: return 'R';
  case DIR_LEFT: return 'L';
  case DIR_DOWN: return 'D';
  case DIR_UP: return 'U';
  }
  return '?';
}

int letter_dir(char c) {
  switch (c) {
  case 'R': return DIR_RIGHT;
  case 'L': return DIR_LEFT;
  case 'D': return DIR_DOWN;
  case 'U': return DIR_UP;
  }
  return DIR_NONE;
}

bool fast_from_board(fast_board& f, const board_state& b) {
  int x, y;
  cell_of_marker(b, x, y);
  if (x < 0 || y < 0 || x >= BOARD_SIZE || y >= BOARD_SIZE) return false;
  f.positive = 0;
  for (int cx = 0; cx < BOARD_SIZE; cx++)
    for (int cy = 0; cy < BOARD_SIZE; cy++) {
      int code = b.board[cx][cy];
      // Codes beyond the teleports act as teleports that are nobody's partner but their own;
      // the level reader never gives any, and the compact board keeps them up to 127.
      if (code < 0) code = 0;
      if (code > 127) code = 127;
      f.cell[cx * BOARD_SIZE + cy] = static_cast<int8_t>(code);
      if (code > 0) f.positive++;
    }
  f.pos = static_cast<int8_t>(x * BOARD_SIZE + y);
  return true;
}

bool fast_from_level(fast_board& f, const int cells[BOARD_SIZE][BOARD_SIZE]) {
  board_state b;
  int start = -1;
  for (int x = 0; x < BOARD_SIZE; x++)
    for (int y = 0; y < BOARD_SIZE; y++) {
      b.board[x][y] = cells[x][y];
      if (cells[x][y] == CELL_START) start = x * BOARD_SIZE + y;
    }
  if (start < 0) return false;
  cell_pixel(b, start / BOARD_SIZE, start % BOARD_SIZE, b.marker_x, b.marker_y);
  return fast_from_board(f, b);
}

int fast_target(const fast_board& f, int dir) {
  int from = f.cell[f.pos];
  if (is_arrow(from) && from != arrow_of(dir)) return -1;
  int j = neighbour(f.pos, dir);
  if (j < 0) return -1;
  int to = f.cell[j];
  if (to <= 0 || to == CELL_START) return -1;
  if (is_arrow(to)) return to == arrow_of(dir) ? j : -1;
  if (to == CELL_GOAL) return f.positive <= 2 ? j : -1;
  return j;
}

void fast_step(fast_board& f, int target) {
  int from = f.cell[f.pos];
  if (from > 0) {
    int after = is_count(from) ? from - 1 : 0;
    f.cell[f.pos] = static_cast<int8_t>(after);
    if (after == 0) f.positive--;
  }
  f.pos = static_cast<int8_t>(target);
  int code = f.cell[target];
  if (code > CELL_GOAL) {
    f.cell[target] = 0;
    f.positive--;
    int partner = find_code(f, teleport_partner(code));
    if (partner >= 0) f.pos = static_cast<int8_t>(partner);
  }
}

bool fast_done(const fast_board& f) {
  if (f.positive != 1) return false;
  for (int i = 0; i < CELLS; i++)
    if (f.cell[i] > 0) return f.cell[i] == CELL_GOAL;
  return false;
}

namespace {

// The checks that need no flow. `plain` is cleared when the teleports are not in clean pairs,
// and the flow must not be used.
bool quick_dead(const fast_board& f, bool& plain) {
  plain = true;
  if (fast_done(f)) return false;
  const int pos = f.pos;

  // The goal must still be there, and not only under the marker (leaving it destroys it).
  bool goal = false;
  for (int i = 0; i < CELLS; i++)
    if (f.cell[i] == CELL_GOAL && i != pos) goal = true;
  if (!goal) return true;

  // The tests below take each teleport to have one partner. With a code on several cells, or a
  // code beyond the teleports, they could throw away a board that can be cleared: skip them.
  // The same with several goals, or a teleport away from the marker without its partner (in
  // play, only the teleport the marker stands on has lost its partner).
  int seen[CELL_TELEPORT_LAST + 1] = {}, goals = 0;
  bool lone = false;
  for (int i = 0; i < CELLS; i++) {
    int c = f.cell[i];
    if (c == CELL_GOAL) goals++;
    if ((c > CELL_TELEPORT_LAST) || (is_teleport(c) && ++seen[c] > 1)) {
      plain = false;
      return false;
    }
  }
  for (int i = 0; i < CELLS; i++)
    if (is_teleport(f.cell[i]) && i != pos && !seen[teleport_partner(f.cell[i])]) lone = true;
  if (goals > 1 || lone) {
    plain = false;
    return false;
  }

  // Entries and departures each cell still needs (teleports away from the marker are counted
  // by pairs below).
  int in_need[CELLS], out_need[CELLS];
  for (int i = 0; i < CELLS; i++) {
    int c = f.cell[i];
    if (c <= 0) in_need[i] = out_need[i] = 0;
    else if (is_count(c)) in_need[i] = out_need[i] = c;
    else if (c == CELL_GOAL) in_need[i] = 1, out_need[i] = 0;
    else if (c == CELL_START) in_need[i] = 0, out_need[i] = 1;
    else in_need[i] = out_need[i] = 1;
  }
  out_need[pos] = is_count(f.cell[pos]) ? f.cell[pos] : 1;
  in_need[pos] = is_count(f.cell[pos]) ? f.cell[pos] - 1 : 0;

  // Every cell with a code must still be reachable from the marker.
  bool reached[CELLS] = {};
  int queue[CELLS], head = 0, tail = 0;
  reached[pos] = true;
  queue[tail++] = pos;
  while (head < tail) {
    int i = queue[head++];
    for (int dir : DIRS) {
      int j = neighbour(i, dir);
      if (j < 0 || reached[j] || !may_move(f, i, j, dir)) continue;
      reached[j] = true;
      queue[tail++] = j;
      if (is_teleport(f.cell[j])) {
        int p = find_code(f, teleport_partner(f.cell[j]));
        if (p >= 0 && !reached[p]) {
          reached[p] = true;
          queue[tail++] = p;
        }
      }
    }
  }
  for (int i = 0; i < CELLS; i++)
    if (f.cell[i] > 0 && !reached[i]) return true;

  // Every step goes between a light and a dark square of the checkerboard, so the departures
  // still to come from dark squares must match the entries still to come into light ones. A
  // teleport pair on squares of one colour acts as one cell of that colour; a pair on both
  // colours changes neither sum, whichever way it is used.
  int dark_out = 0, light_in = 0;
  bool seen_pair[3] = {};
  for (int i = 0; i < CELLS; i++) {
    int c = f.cell[i];
    bool dark = ((i / BOARD_SIZE) + (i % BOARD_SIZE)) % 2 == 1;
    if (is_teleport(c) && i != pos) { // its partner is on the board (see above)
      int p = find_code(f, teleport_partner(c));
      int pair = (c - CELL_TELEPORT_FIRST) % 3;
      if (seen_pair[pair]) continue;
      seen_pair[pair] = true;
      bool partner_dark = ((p / BOARD_SIZE) + (p % BOARD_SIZE)) % 2 == 1;
      if (dark != partner_dark) continue;
      if (dark) dark_out++;
      else light_in++;
      continue;
    }
    if (dark) dark_out += out_need[i];
    else light_in += in_need[i];
  }
  return dark_out != light_in;
}

} // namespace

namespace {

// How often the rest of the level must still step along each edge of the move graph: m[i][k]
// steps from cell i in direction DIRS[k]. A board can still be cleared only if such a plan
// exists that gives every cell exactly the entries and departures it still needs; if the plan
// is also in one piece, walking it is a solution.
struct move_flow {
  int8_t m[CELLS][4];
};

// What each cell still needs under a choice of the way each unused teleport pair is taken
// (bit p of `sides` set: the pair's second cell is the one entered). The entered cell needs
// one entry and no departure, its partner one departure and no entry, and a jump joins the two.
struct cell_needs {
  bool part[CELLS]; // takes part in the plan (has a code, or holds the marker)
  int in_need[CELLS], out_need[CELLS];
  int jump[CELLS]; // for a teleport to be entered: its partner, else -1
  int pairs;       // unused pairs, bit p for pair p
};

void compute_needs(const fast_board& f, int sides, cell_needs& n) {
  const int pos = f.pos;
  for (int i = 0; i < CELLS; i++) {
    n.jump[i] = -1;
    n.in_need[i] = n.out_need[i] = 0;
    int c = f.cell[i];
    n.part[i] = c > 0 || i == pos;
    if (!n.part[i]) continue;
    if (is_count(c)) n.in_need[i] = n.out_need[i] = c;
    else if (c == CELL_GOAL) n.in_need[i] = 1;
    else if (c == CELL_START) n.out_need[i] = 1;
    else n.in_need[i] = n.out_need[i] = 1;
  }
  n.out_need[pos] = is_count(f.cell[pos]) ? f.cell[pos] : 1;
  n.in_need[pos] = is_count(f.cell[pos]) ? f.cell[pos] - 1 : 0;
  n.pairs = 0;
  for (int p = 0; p < 3; p++) {
    int a = find_code(f, CELL_TELEPORT_FIRST + p), b = find_code(f, CELL_TELEPORT_FIRST + 3 + p);
    if (a < 0 || b < 0 || a == pos || b == pos) continue;
    n.pairs |= 1 << p;
    int in = (sides >> p) & 1 ? b : a, out = in == a ? b : a;
    n.in_need[in] = 1;
    n.out_need[in] = 0;
    n.in_need[out] = 0;
    n.out_need[out] = 1;
    n.jump[in] = out;
  }
}

// Work on a plan for one board: the edges' targets and the entries and departures the plan
// gives each cell so far.
struct plan_work {
  const fast_board& f;
  const cell_needs& n;
  move_flow& fl;
  int target[CELLS][4];
  int fo[CELLS] = {}, fi[CELLS] = {};
  int8_t floor[CELLS][4] = {}; // steps an edge must keep (edges forced by the caller)
  work_meter& meter;

  plan_work(const fast_board& board, const cell_needs& needs, move_flow& flow, work_meter& m)
      : f(board), n(needs), fl(flow), meter(m) {
    meter.add(4 * CELLS);
    for (int i = 0; i < CELLS; i++)
      for (int k = 0; k < 4; k++) {
        int j = neighbour(i, DIRS[k]);
        // Only edges that can carry a step at all: from a cell that is left, into one entered.
        bool usable = j >= 0 && n.part[i] && n.part[j] && n.out_need[i] > 0 && n.in_need[j] > 0 &&
                      may_move(f, i, j, DIRS[k]);
        target[i][k] = usable ? j : -1;
        if (!usable) fl.m[i][k] = 0;
        if (fl.m[i][k] > 0) {
          fo[i] += fl.m[i][k];
          fi[j] += fl.m[i][k];
        }
      }
  }

  void change(int edge, int by) {
    int i = edge / 4, k = edge % 4;
    fl.m[i][k] = static_cast<int8_t>(fl.m[i][k] + by);
    fo[i] += by;
    fi[target[i][k]] += by;
  }

  // Takes steps off edges until no cell gets more than it needs.
  void trim() {
    meter.add(4 * CELLS);
    for (int i = 0; i < CELLS; i++)
      for (int k = 0; k < 4; k++) {
        if (fl.m[i][k] <= 0) continue;
        int j = target[i][k];
        while (fl.m[i][k] > floor[i][k] && (fo[i] > n.out_need[i] || fi[j] > n.in_need[j]))
          change(i * 4 + k, -1);
      }
  }

  // One augmenting path from cell v (which lacks a departure) to a cell that lacks an entry,
  // never taking an edge below its floor. False when there is none.
  bool augment(int v) {
    int from_edge_in[CELLS], from_edge_out[CELLS];
    bool seen_in[CELLS] = {}, seen_out[CELLS] = {};
    int queue[CELLS], head = 0, tail = 0, found = -1;
    queue[tail++] = v;
    seen_out[v] = true;
    while (head < tail && found < 0) {
      int i = queue[head++];
      meter.add(8);
      for (int k = 0; k < 4; k++) {
        int j = target[i][k];
        if (j < 0 || seen_in[j]) continue;
        seen_in[j] = true;
        from_edge_in[j] = i * 4 + k;
        if (fi[j] < n.in_need[j]) {
          found = j;
          break;
        }
        // Back along edges that already carry steps into j.
        for (int kk = 0; kk < 4; kk++) {
          int ii = neighbour(j, DIRS[kk ^ 1]); // DIRS pairs opposites: right/left, down/up
          if (ii < 0 || fl.m[ii][kk] <= floor[ii][kk] || seen_out[ii]) continue;
          seen_out[ii] = true;
          from_edge_out[ii] = ii * 4 + kk;
          queue[tail++] = ii;
        }
      }
    }
    if (found < 0) return false;
    int j = found;
    for (;;) {
      int e = from_edge_in[j];
      change(e, +1);
      int i = e / 4;
      if (i == v) break;
      int b = from_edge_out[i];
      change(b, -1);
      j = target[b / 4][b % 4];
    }
    return true;
  }

  // Fills every need; false when that cannot be done (or when the work ran out: callers look at
  // the meter before they believe a false).
  bool fill() {
    meter.add(2 * CELLS);
    for (int v = 0; v < CELLS; v++)
      while (fo[v] < n.out_need[v])
        if (meter.spent() || !augment(v)) return false;
    for (int v = 0; v < CELLS; v++)
      if (fi[v] != n.in_need[v]) return false;
    return true;
  }

  // Pieces of the plan (teleport jumps join their two cells): comp[i] for every cell that
  // takes part; returns how many there are.
  int pieces(int comp[CELLS]) const {
    meter.add(6 * CELLS);
    int parent[CELLS];
    for (int v = 0; v < CELLS; v++) parent[v] = v;
    auto root = [&parent](int v) {
      while (parent[v] != v) v = parent[v] = parent[parent[v]];
      return v;
    };
    for (int i = 0; i < CELLS; i++) {
      if (n.jump[i] >= 0) parent[root(i)] = root(n.jump[i]);
      for (int k = 0; k < 4; k++)
        if (fl.m[i][k] > 0) parent[root(i)] = root(target[i][k]);
    }
    int count = 0;
    for (int v = 0; v < CELLS; v++) {
      comp[v] = -1;
      if (!n.part[v]) continue;
      comp[v] = root(v);
      if (comp[v] == v) count++;
    }
    return count;
  }

  // Joins the pieces of a complete plan where a swap of steps can: a step is put on an edge
  // between two pieces, one departure and one entry are given up elsewhere, and the plan is
  // filled again around the new step. False when it stays in pieces.
  bool join() {
    int comp[CELLS];
    int count = pieces(comp);
    for (int round = 0; count > 1 && round < CELLS; round++) {
      bool joined = false;
      for (int i = 0; i < CELLS && !joined; i++)
        for (int k = 0; k < 4 && !joined; k++) {
          int j = target[i][k];
          if (j < 0 || comp[i] == comp[j]) continue;
          for (int a = 0; a < 4 && !joined; a++) {
            if (fl.m[i][a] <= floor[i][a]) continue;
            for (int kk = 0; kk < 4 && !joined; kk++) {
              int ii = neighbour(j, DIRS[kk ^ 1]);
              if (ii < 0 || fl.m[ii][kk] <= floor[ii][kk]) continue;
              if (ii == i && kk == a && fl.m[i][a] < floor[i][a] + 2) continue;
              if (meter.spent()) return false;
              meter.add(CELLS); // the copies below
              move_flow saved = fl;
              int sfo[CELLS], sfi[CELLS];
              std::memcpy(sfo, fo, sizeof fo);
              std::memcpy(sfi, fi, sizeof fi);
              change(i * 4 + a, -1);
              change(ii * 4 + kk, -1);
              change(i * 4 + k, +1);
              int now[CELLS];
              floor[i][k]++; // the new step stays while the plan is filled again
              bool filled = fill();
              floor[i][k]--;
              if (filled && pieces(now) < count) {
                joined = true;
                count = pieces(comp);
              } else {
                fl = saved;
                std::memcpy(fo, sfo, sizeof fo);
                std::memcpy(fi, sfi, sizeof fi);
              }
            }
          }
        }
      if (!joined) return false;
    }
    return count <= 1;
  }
};

// Brings a plan in line with the board after a step (or builds one from nothing): drops edges
// that can no longer be used, trims what exceeds the needs, then fills the needs by augmenting
// paths. False when no plan exists for these teleport sides.
bool repair_flow(const fast_board& f, const cell_needs& n, move_flow& fl, work_meter& meter) {
  plan_work w(f, n, fl, meter);
  w.trim();
  return w.fill();
}

// Walks the whole plan in one go from the marker (an Euler trail over the edges with their
// counts, through each teleport's jump) and plays the walk through the rules. True, with the
// moves appended, when it clears the board.
bool trail_from_flow(const fast_board& f, const cell_needs& n, const move_flow& fl,
                     std::string& moves, work_meter& meter) {
  move_flow left = fl;
  bool jump_left[CELLS];
  int total = 0;
  for (int i = 0; i < CELLS; i++) {
    jump_left[i] = n.jump[i] >= 0;
    total += jump_left[i] ? 1 : 0;
    for (int k = 0; k < 4; k++) total += left.m[i][k];
  }
  meter.add(4 * CELLS + 8 * total);
  if (total == 0) return false;
  // Edges are i * 4 + k; a jump out of cell i is 4 * CELLS + i.
  std::vector<int> cell_stack{f.pos}, edge_stack{-1}, trail;
  trail.reserve(total);
  while (!cell_stack.empty()) {
    int i = cell_stack.back();
    int edge = -1, next = -1;
    if (jump_left[i]) {
      jump_left[i] = false;
      edge = 4 * CELLS + i;
      next = n.jump[i];
    } else {
      for (int k = 0; k < 4; k++)
        if (left.m[i][k] > 0) {
          left.m[i][k]--;
          edge = i * 4 + k;
          next = neighbour(i, DIRS[k]);
          break;
        }
    }
    if (edge >= 0) {
      cell_stack.push_back(next);
      edge_stack.push_back(edge);
    } else {
      if (edge_stack.back() >= 0) trail.push_back(edge_stack.back());
      cell_stack.pop_back();
      edge_stack.pop_back();
    }
  }
  if (static_cast<int>(trail.size()) != total) return false;
  fast_board g = f;
  std::string out;
  for (size_t t = trail.size(); t-- > 0;) {
    int e = trail[t];
    if (e >= 4 * CELLS) {
      if (g.pos != n.jump[e - 4 * CELLS]) return false; // the rules jumped elsewhere
      continue;
    }
    int i = e / 4, k = e % 4;
    if (g.pos != i) return false;
    int target = fast_target(g, DIRS[k]);
    if (target < 0) return false;
    fast_step(g, target);
    out += dir_letter(DIRS[k]);
  }
  if (!fast_done(g)) return false;
  moves += out;
  return true;
}

// Looks for a plan in one piece (which a walk can then follow from the marker to the goal)
// under the given needs, with the `forced` edges each carrying at least one step. Any plan in
// one piece enters every other piece of the plan found here by some edge from outside it, so
// trying each such edge as forced, in turn, misses no plan in one piece: the search is exact
// as long as the budget of plans lasts. Returns 1 with the plan in fl, 0 when there is none,
// -1 when the budget ran out.
struct joined_plan_search {
  const fast_board& f;
  const cell_needs& n;
  long long budget;
  work_meter& meter;
  std::vector<std::vector<int>> tried; // forced sets already looked at, sorted

  int run(std::vector<int>& forced, move_flow& fl) {
    std::vector<int> key = forced;
    std::sort(key.begin(), key.end());
    for (const std::vector<int>& t : tried)
      if (t == key) return 0;
    tried.push_back(key);
    meter.add(static_cast<long long>(tried.size()) * 4);
    if (--budget < 0 || meter.spent()) return -1;

    cell_needs rest = n;
    for (int e : forced) {
      int j = neighbour(e / 4, DIRS[e % 4]);
      if (rest.out_need[e / 4] <= 0 || rest.in_need[j] <= 0) return 0;
      rest.out_need[e / 4]--;
      rest.in_need[j]--;
    }
    move_flow plan = fl;
    for (int e : forced)
      if (plan.m[e / 4][e % 4] > 0) plan.m[e / 4][e % 4]--;
    if (!repair_flow(f, rest, plan, meter)) return meter.spent() ? -1 : 0;
    for (int e : forced) plan.m[e / 4][e % 4]++;

    plan_work w(f, n, plan, meter);
    for (int e : forced) w.floor[e / 4][e % 4] = 1;
    int comp[CELLS];
    if (w.pieces(comp) <= 1 || w.join()) {
      fl = plan;
      return 1;
    }
    if (meter.spent()) return -1;
    w.pieces(comp);
    // Branch on the piece with the fewest ways in.
    const int home = comp[f.pos];
    std::vector<int> best;
    for (int piece = 0; piece < CELLS; piece++) {
      if (comp[piece] != piece || piece == home) continue;
      std::vector<int> ways;
      for (int i = 0; i < CELLS; i++)
        for (int k = 0; k < 4; k++) {
          int j = w.target[i][k];
          if (j >= 0 && comp[i] != piece && comp[j] == piece) ways.push_back(i * 4 + k);
        }
      if (best.empty() || ways.size() < best.size()) best = ways;
      if (ways.empty()) return 0;
    }
    bool unknown = false;
    for (int e : best) {
      forced.push_back(e);
      move_flow next = plan;
      int r = run(forced, next);
      forced.pop_back();
      if (r == 1) {
        fl = next;
        return 1;
      }
      if (r < 0) unknown = true;
      if (budget < 0 || meter.spent()) return -1;
    }
    return unknown ? -1 : 0;
  }
};

enum analysis { BOARD_LOST, BOARD_SOLVED, BOARD_OPEN };

// Side choices of one board already shown to have no plan in one piece (see solve_cache).
class lost_table;
struct side_memo {
  lost_table* table;
  uint64_t a, b; // the board's keys
};
bool side_lost(const side_memo* memo, int sides);
void mark_side_lost(side_memo* memo, int sides);

// Decides the board from its plans, for every choice of teleport sides (trying `sides` and
// the plan fl first). BOARD_SOLVED: a plan in one piece was walked to the goal, its moves
// appended to `moves`. BOARD_LOST: there is no plan in one piece. BOARD_OPEN: the budget ran
// out first; fl, sides and n then hold a plan that may guide the search.
analysis analyse(const fast_board& f, int& sides, cell_needs& n, move_flow& fl, std::string& moves,
                 long long budget, work_meter& meter, side_memo* memo) {
  meter.add(8 * CELLS);
  compute_needs(f, sides, n);
  const int pairs = n.pairs;
  int order[9], count = 0;
  order[count++] = sides & pairs;
  for (int other = 0; other < 8; other++)
    if ((other & pairs) == other && other != (sides & pairs)) order[count++] = other;
  bool open = false;
  for (int c = 0; c < count; c++) {
    if (side_lost(memo, order[c])) continue;
    cell_needs need;
    meter.add(8 * CELLS);
    compute_needs(f, order[c], need);
    move_flow plan = {};
    if (c == 0) plan = fl;
    bool filled = repair_flow(f, need, plan, meter);
    if (meter.spent()) return BOARD_OPEN; // nothing is concluded from work cut short
    if (!filled) {
      mark_side_lost(memo, order[c]);
      continue;
    }
    if (trail_from_flow(f, need, plan, moves, meter)) return BOARD_SOLVED;
    joined_plan_search search{f, need, budget, meter, {}};
    std::vector<int> forced;
    move_flow joined = plan;
    int r = search.run(forced, joined);
    if (r == 1 && trail_from_flow(f, need, joined, moves, meter)) return BOARD_SOLVED;
    if (meter.spent()) return BOARD_OPEN;
    if (r == 0) {
      mark_side_lost(memo, order[c]);
      continue;
    }
    // No answer within the budget (or, which should not happen, a plan in one piece that does
    // not walk): keep the first such plan as a guide.
    if (!open) {
      open = true;
      sides = order[c];
      n = need;
      fl = r == 1 ? joined : plan;
    }
  }
  return open ? BOARD_OPEN : BOARD_LOST;
}

} // namespace

bool board_is_dead_quick(const fast_board& f) {
  bool plain;
  return quick_dead(f, plain);
}

bool board_is_dead(const fast_board& f) {
  bool plain;
  if (quick_dead(f, plain)) return true;
  if (!plain || fast_done(f)) return false;
  cell_needs n;
  move_flow fl = {};
  int sides = 0;
  std::string moves;
  work_meter meter;
  return analyse(f, sides, n, fl, moves, 2000, meter, nullptr) == BOARD_LOST;
}

namespace {

// Keys for the codes of the game (0 .. 21); the rare higher code borrows the key of its code
// modulo 22, turned by a number of bits that tells them apart. A small table: the first hint of
// a game builds it inside a frame, and the handheld's memory is short.
const int KEYED_CODES = CELL_TELEPORT_LAST + 1;

struct zobrist {
  uint64_t cell[CELLS][KEYED_CODES][2];
  uint64_t pos[CELLS][2];
  uint64_t sides[8][2]; // marks a board's side choice in the cache
  zobrist() {
    key_stream keys(0x9e3779b97f4a7c15ull);
    auto next = [&keys]() { return keys.next(); };
    for (auto& c : cell)
      for (auto& k : c) k[0] = next(), k[1] = next();
    for (auto& p : pos) p[0] = next(), p[1] = next();
    for (auto& p : sides) p[0] = next(), p[1] = next();
  }
};

const zobrist& keys() {
  static const zobrist z;
  return z;
}

// Boards known to be lost, by two independent 64-bit hashes (the second one checks the first).
class lost_table {
public:
  lost_table() : slots(1 << 8) {} // most boards are decided at once: start small
  bool contains(uint64_t a, uint64_t b) const {
    size_t mask = slots.size() - 1;
    for (size_t i = a & mask;; i = (i + 1) & mask) {
      if (slots[i].a == 0 && slots[i].b == 0) return false;
      if (slots[i].a == a && slots[i].b == b) return true;
    }
  }
  void insert(uint64_t a, uint64_t b) {
    if ((used + 1) * 2 > slots.size()) grow();
    put(a, b);
  }
  size_t size() const { return used; }
  void clear() {
    slots.assign(1 << 8, slot());
    used = 0;
  }

private:
  struct slot {
    uint64_t a = 0, b = 0;
  };
  std::vector<slot> slots;
  size_t used = 0;
  void put(uint64_t a, uint64_t b) {
    size_t mask = slots.size() - 1;
    for (size_t i = a & mask;; i = (i + 1) & mask) {
      if (slots[i].a == 0 && slots[i].b == 0) {
        slots[i] = {a, b};
        used++;
        return;
      }
      if (slots[i].a == a && slots[i].b == b) return;
    }
  }
  void grow() {
    std::vector<slot> old;
    old.swap(slots);
    slots.assign(old.size() * 2, slot());
    used = 0;
    for (const slot& s : old)
      if (s.a != 0 || s.b != 0) put(s.a, s.b);
  }
};

} // namespace

struct solve_cache::tables {
  lost_table boards, sides;
};

solve_cache::solve_cache() : held(std::make_unique<tables>()) {}
solve_cache::~solve_cache() = default;
void solve_cache::clear() {
  held->boards.clear();
  held->sides.clear();
}
size_t solve_cache::facts() const { return held->boards.size() + held->sides.size(); }

namespace {

void side_key(const side_memo* memo, int sides, uint64_t& a, uint64_t& b) {
  const uint64_t* k = keys().sides[sides & 7];
  a = memo->a ^ k[0];
  b = memo->b ^ k[1];
  if ((a | b) == 0) a = 1; // the all-zero key marks a free slot
}

bool side_lost(const side_memo* memo, int sides) {
  if (!memo) return false;
  uint64_t a, b;
  side_key(memo, sides, a, b);
  return memo->table->contains(a, b);
}

void mark_side_lost(side_memo* memo, int sides) {
  if (!memo) return;
  uint64_t a, b;
  side_key(memo, sides, a, b);
  memo->table->insert(a, b);
}

uint64_t turned(uint64_t key, int bits) { return bits ? (key << bits) | (key >> (64 - bits)) : key; }

struct search {
  const solve_options& options;
  work_meter& meter;
  lost_table own;
  lost_table& lost;          // boards known to be lost: the cache's, or this search's own
  lost_table* sides_lost;    // side choices known to have no plan (with a cache only)
  std::string path;
  long long nodes = 0;
  bool out_of_nodes = false;

  search(const solve_options& o, work_meter& m)
      : options(o), meter(m), lost(o.cache ? o.cache->held->boards : own),
        sides_lost(o.cache ? &o.cache->held->sides : nullptr) {}

  static void hash(const fast_board& f, uint64_t& a, uint64_t& b) {
    const zobrist& z = keys();
    a = z.pos[f.pos][0];
    b = z.pos[f.pos][1];
    for (int i = 0; i < CELLS; i++) {
      int c = f.cell[i];
      if (c > 0) {
        const uint64_t* k = z.cell[i][c % KEYED_CODES];
        a ^= turned(k[0], c / KEYED_CODES);
        b ^= turned(k[1], c / KEYED_CODES);
      }
    }
    if ((a | b) == 0) a = 1; // the all-zero key marks a free slot
  }

  // fl: the parent's plan less the step just taken (all zero at the root); sides: the
  // parent's choice of teleport sides.
  bool run(const fast_board& f, move_flow& fl, int sides) {
    if (++nodes > options.node_limit || meter.spent()) {
      out_of_nodes = true;
      return false;
    }
    if (fast_done(f)) return true;
    uint64_t a, b;
    meter.add(3 * CELLS);
    hash(f, a, b);
    if (lost.contains(a, b)) return false;

    bool plan = false;
    if (options.prune) {
      bool plain;
      meter.add(20 * CELLS);
      if (quick_dead(f, plain)) {
        lost.insert(a, b);
        return false;
      }
      if (plain) {
        cell_needs n;
        side_memo memo = {sides_lost, a, b};
        analysis state = analyse(f, sides, n, fl, path, options.plan_budget, meter,
                                 sides_lost ? &memo : nullptr);
        if (state == BOARD_SOLVED) return true;
        if (meter.spent()) {
          out_of_nodes = true; // what the analysis found is not trusted
          return false;
        }
        if (state == BOARD_LOST) {
          lost.insert(a, b);
          return false;
        }
        plan = true;
      }
    }

    // Steps the plan uses first, then the others, each in the options' order.
    for (int pass = 0; pass < (plan ? 2 : 1); pass++)
      for (int dir : options.order) {
        int k = dir == DIR_RIGHT ? 0 : dir == DIR_LEFT ? 1 : dir == DIR_DOWN ? 2 : 3;
        if (plan && (fl.m[f.pos][k] > 0) != (pass == 0)) continue;
        int target = fast_target(f, dir);
        if (target < 0) continue;
        fast_board next = f;
        meter.add(2 * CELLS);
        fast_step(next, target);
        move_flow child = fl;
        if (child.m[f.pos][k] > 0) child.m[f.pos][k]--;
        path.push_back(dir_letter(dir));
        if (run(next, child, sides)) return true;
        path.pop_back();
        if (out_of_nodes) return false;
      }
    lost.insert(a, b);
    return false;
  }
};

} // namespace

solve_result solve(const fast_board& start, const solve_options& options) {
  work_meter own;
  search s(options, options.meter ? *options.meter : own);
  solve_result r;
  move_flow fl = {};
  bool found = s.run(start, fl, 0);
  r.nodes = s.nodes;
  if (found) {
    r.outcome = SOLVE_SOLVED;
    r.moves = s.path;
  } else {
    r.outcome = s.out_of_nodes ? SOLVE_UNKNOWN : SOLVE_UNSOLVABLE;
  }
  return r;
}
