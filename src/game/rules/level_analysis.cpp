// Exact level figures: every board reachable by winning moves is visited once (boards the
// solver's dead-board test throws away count as lost), and the figures are sums over the tree of
// plays worked out board by board. The longest losing play is a longest path over the boards a
// wrong move leads to, each board remembered with its answer, and boards given up when even a
// bound on their plays cannot beat the longest play found.
#include "game/rules/level_analysis.h"
#include "game/rules/key_stream.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

const int CELLS = BOARD_SIZE * BOARD_SIZE;
const int DIRS[4] = {DIR_RIGHT, DIR_LEFT, DIR_DOWN, DIR_UP};

int opposite(int dir) {
  return dir == DIR_RIGHT ? DIR_LEFT : dir == DIR_LEFT ? DIR_RIGHT : dir == DIR_DOWN ? DIR_UP : DIR_DOWN;
}

// Neighbour of cell i going DIRS[k], or -1 off the board.
struct neighbour_table {
  int8_t next[CELLS][4];
  neighbour_table() {
    for (int i = 0; i < CELLS; i++)
      for (int k = 0; k < 4; k++) {
        int x = i / BOARD_SIZE, y = i % BOARD_SIZE, dx, dy;
        dir_delta(DIRS[k], dx, dy);
        x += dx;
        y += dy;
        bool off = x < 0 || y < 0 || x >= BOARD_SIZE || y >= BOARD_SIZE;
        next[i][k] = static_cast<int8_t>(off ? -1 : x * BOARD_SIZE + y);
      }
  }
};
const neighbour_table NEIGHBOURS;

struct board_key {
  uint64_t a, b;
};

struct key_table {
  uint64_t cell[CELLS][128][2];
  uint64_t pos[CELLS][2];
  key_table() {
    key_stream keys(0x243f6a8885a308d3ull);
    auto next = [&keys]() { return keys.next(); };
    for (auto& c : cell)
      for (auto& k : c) k[0] = next(), k[1] = next();
    for (auto& p : pos) p[0] = next(), p[1] = next();
  }
};

const key_table& keys() {
  static const key_table t;
  return t;
}

void toggle_cell(board_key& k, int i, int code) {
  if (code <= 0) return;
  const key_table& t = keys();
  k.a ^= t.cell[i][code][0];
  k.b ^= t.cell[i][code][1];
}

void toggle_pos(board_key& k, int i) {
  const key_table& t = keys();
  k.a ^= t.pos[i][0];
  k.b ^= t.pos[i][1];
}

board_key key_of(const fast_board& f) {
  board_key k{0, 0};
  toggle_pos(k, f.pos);
  for (int i = 0; i < CELLS; i++) toggle_cell(k, i, f.cell[i]);
  return k;
}

// A board with its key, kept up to date step by step.
struct keyed {
  fast_board f;
  board_key k;
};

keyed after(const keyed& from, int target) {
  keyed to = from;
  const fast_board& f = from.f;
  toggle_cell(to.k, f.pos, f.cell[f.pos]);
  toggle_pos(to.k, f.pos);
  toggle_cell(to.k, target, f.cell[target]);
  fast_step(to.f, target);
  toggle_cell(to.k, f.pos, to.f.cell[f.pos]);
  toggle_cell(to.k, target, to.f.cell[target]);
  toggle_pos(to.k, to.f.pos);
  return to;
}

// Boards and a value each, in one open-addressing table (a zero key marks a free slot).
class board_table {
public:
  board_table() : slots(1 << 10) {}
  int* find(const board_key& k) {
    size_t mask = slots.size() - 1;
    for (size_t i = k.a & mask;; i = (i + 1) & mask) {
      slot& s = slots[i];
      if (s.a == 0 && s.b == 0) return nullptr;
      if (s.a == k.a && s.b == k.b) return &s.value;
    }
  }
  void put(const board_key& key, int value) {
    board_key k = key;
    if ((k.a | k.b) == 0) k.a = 1;
    if (int* v = find(k)) {
      *v = value;
      return;
    }
    if ((used + 1) * 2 > slots.size()) grow();
    insert(k, value);
  }
  int* get(const board_key& key) {
    board_key k = key;
    if ((k.a | k.b) == 0) k.a = 1;
    return find(k);
  }

private:
  struct slot {
    uint64_t a = 0, b = 0;
    int value = 0;
  };
  std::vector<slot> slots;
  size_t used = 0;
  void insert(const board_key& k, int value) {
    size_t mask = slots.size() - 1;
    size_t i = k.a & mask;
    while (slots[i].a != 0 || slots[i].b != 0) i = (i + 1) & mask;
    slots[i] = {k.a, k.b, value};
    used++;
  }
  void grow() {
    std::vector<slot> old;
    old.swap(slots);
    slots.assign(old.size() * 2, slot());
    used = 0;
    for (const slot& s : old)
      if (s.a != 0 || s.b != 0) insert({s.a, s.b}, s.value);
  }
};

int open_moves(const fast_board& f, int targets[4]) {
  int n = 0;
  for (int k = 0; k < 4; k++) {
    targets[k] = fast_target(f, DIRS[k]);
    if (targets[k] >= 0) n++;
  }
  return n;
}

// Could the marker ever step from cell i into cell j going dir, by the two cells' kinds?
bool could_step(const fast_board& f, int i, int j, int dir) {
  int from = f.cell[i], to = f.cell[j];
  if (from <= 0 && i != f.pos) return false;
  if (is_arrow(from) && from != arrow_of(dir)) return false;
  if (to <= 0 || to == CELL_START) return false;
  if (is_arrow(to) && to != arrow_of(dir)) return false;
  return true;
}

// What a person sees at a glance: a cell (not a teleport, not under the marker) that no
// neighbour can step into, or that must be left but cannot step into any neighbour.
bool cell_cut_off(const fast_board& f) {
  for (int i = 0; i < CELLS; i++) {
    int c = f.cell[i];
    if (c <= 0 || i == f.pos || c > CELL_GOAL || c == CELL_START) continue;
    bool in = false, out = c == CELL_GOAL;
    for (int k = 0; k < 4; k++) {
      int j = NEIGHBOURS.next[i][k];
      if (j < 0) continue;
      if (could_step(f, j, i, opposite(DIRS[k]))) in = true;
      if (!out && could_step(f, i, j, DIRS[k])) out = true;
    }
    if (!in || !out) return true;
  }
  return false;
}

// Is some play of up to `depth` moves from f not stuck before its end (or finished)?
bool lasts(const fast_board& f, int depth) {
  if (fast_done(f) || depth == 0) return true;
  int t[4];
  if (open_moves(f, t) == 0) return false;
  for (int k = 0; k < 4; k++) {
    if (t[k] < 0) continue;
    fast_board g = f;
    fast_step(g, t[k]);
    if (lasts(g, depth - 1)) return true;
  }
  return false;
}

// Moves a solution from f still takes: one departure per move, and a teleport pair is left
// once (from the end it jumps to). An upper bound on boards that cannot be cleared.
int moves_left(const fast_board& f) {
  int n = 0, teleports = 0;
  for (int i = 0; i < CELLS; i++) {
    int c = f.cell[i];
    if (c >= 1 && c <= 9) n += c;
    else if (c >= CELL_TELEPORT_FIRST) teleports++;
    else if (c > 0 && c != CELL_GOAL) n++;
  }
  if (f.cell[f.pos] >= CELL_TELEPORT_FIRST) teleports--, n++;
  return n + teleports / 2;
}

struct node {
  bool win = false;
  double count = 0;       // solutions from this board
  double chance = 0;      // a random player's chance to win from here
  double careful = 0;     // the looking-ahead player's chance
  double forced = 0, decisive = 0, free_moves = 0; // expected moves of each kind, over solutions
};

struct counter {
  const analysis_options& o;
  board_table seen; // board -> node (0: lost)
  std::vector<node> nodes;
  long long boards = 0;
  bool stopped = false, capped = false;
  int moves = -1;

  explicit counter(const analysis_options& options) : o(options) {
    nodes.push_back(node()); // 0: lost
    node done;
    done.win = true;
    done.count = done.chance = done.careful = 1;
    nodes.push_back(done); // 1: finished
  }

  bool visible_loss(const fast_board& g) const {
    if (fast_done(g)) return false;
    return !lasts(g, o.lookahead) || cell_cut_off(g);
  }

  int visit(const keyed& b, int depth) {
    if (stopped) return 0;
    if (fast_done(b.f)) {
      if (moves < 0) moves = depth;
      return 1;
    }
    if (int* known = seen.get(b.k)) return *known;
    if (++boards > o.board_budget) {
      stopped = true;
      return 0;
    }
    int t[4];
    int open = open_moves(b.f, t);
    bool dead = open == 0 || board_is_dead_quick(b.f) ||
                (moves_left(b.f) >= o.full_test_moves && board_is_dead(b.f));
    if (dead) {
      seen.put(b.k, 0);
      return 0;
    }
    int child[4] = {0, 0, 0, 0}, wins = 0, careful_open = 0;
    for (int d = 0; d < 4; d++) {
      if (t[d] < 0) continue;
      keyed g = after(b, t[d]);
      child[d] = visit(g, depth + 1);
      if (stopped) return 0;
      if (nodes[child[d]].win) wins++;
      if (nodes[child[d]].win || !visible_loss(g.f)) careful_open++;
    }
    if (wins == 0) {
      seen.put(b.k, 0);
      return 0;
    }
    node n;
    n.win = true;
    for (int d = 0; d < 4; d++) {
      if (t[d] < 0 || !nodes[child[d]].win) continue;
      const node& c = nodes[child[d]];
      n.count += c.count;
      n.chance += c.chance / open;
      n.careful += c.careful / careful_open;
    }
    for (int d = 0; d < 4; d++) {
      if (t[d] < 0 || !nodes[child[d]].win) continue;
      const node& c = nodes[child[d]];
      double share = c.count / n.count;
      n.forced += share * c.forced;
      n.decisive += share * c.decisive;
      n.free_moves += share * c.free_moves;
    }
    if (open == 1) n.forced += 1;
    else if (wins < open) n.decisive += 1;
    else n.free_moves += 1;
    if (n.count > o.solution_cap) {
      capped = stopped = true;
      return 0;
    }
    nodes.push_back(n);
    int index = static_cast<int>(nodes.size()) - 1;
    seen.put(b.k, index);
    return index;
  }

  bool wins(const keyed& b) {
    if (fast_done(b.f)) return true;
    int* known = seen.get(b.k);
    return known && nodes[*known].win;
  }
};

// Departures still possible from f: those of every cell the marker could ever reach (a play
// leaves one cell per move), which bounds the longest play from f.
int reachable_departures(const fast_board& f) {
  bool reached[CELLS] = {};
  int queue[CELLS], head = 0, tail = 0, total = 0;
  reached[f.pos] = true;
  queue[tail++] = f.pos;
  while (head < tail) {
    int i = queue[head++];
    int c = f.cell[i];
    if (c >= 1 && c <= 9) total += c;
    else if (c > 0 && c != CELL_GOAL) total += 1;
    for (int k = 0; k < 4; k++) {
      int j = NEIGHBOURS.next[i][k];
      if (j < 0 || reached[j] || !could_step(f, i, j, DIRS[k])) continue;
      reached[j] = true;
      queue[tail++] = j;
    }
    if (c >= CELL_TELEPORT_FIRST && i != f.pos) {
      const int partner = teleport_partner(c);
      for (int j = 0; j < CELLS; j++)
        if (!reached[j] && f.cell[j] == partner) {
          reached[j] = true;
          queue[tail++] = j;
        }
    }
  }
  return total;
}

// The longest play from a board until no move is open (branch and bound: a board is given up
// when even its bound cannot beat the longest play found). Boards are remembered with their
// value, exact or, when given up, a bound.
struct longest_play {
  const analysis_options& o;
  board_table seen; // value * 2 + 1 when exact
  long long boards = 0;
  bool stopped = false;
  int best = 0; // longest play found, in moves from the start (or the floor asked for)

  explicit longest_play(const analysis_options& options) : o(options) {}

  // Returns a bound on the longest play from b (exact when *exact); depth: moves made so far.
  int run(const keyed& b, int depth, bool* exact) {
    best = std::max(best, depth);
    *exact = true;
    if (stopped) return 0;
    int* known = seen.get(b.k);
    if (known) {
      int value = *known >> 1;
      bool was_exact = *known & 1;
      if (was_exact || depth + value <= best) {
        *exact = was_exact;
        if (was_exact) best = std::max(best, depth + value);
        return value;
      }
    }
    int t[4];
    if (open_moves(b.f, t) == 0) {
      seen.put(b.k, 1);
      return 0;
    }
    int bound = reachable_departures(b.f);
    if (known) bound = std::min(bound, *known >> 1);
    if (depth + bound <= best) {
      *exact = false;
      seen.put(b.k, bound * 2);
      return bound;
    }
    if (++boards > o.survival_budget) {
      stopped = true;
      return 0;
    }
    int value = 0;
    bool all_exact = true;
    for (int d = 0; d < 4; d++) {
      if (t[d] < 0) continue;
      bool e;
      int v = 1 + run(after(b, t[d]), depth + 1, &e);
      if (stopped) return 0;
      value = std::max(value, v);
      all_exact &= e;
    }
    // With a child given up, the value is a bound; the longest play is the one found.
    seen.put(b.k, value * 2 + (all_exact ? 1 : 0));
    *exact = all_exact;
    return value;
  }
};

} // namespace

level_analysis analyse_level(const fast_board& start, const analysis_options& options) {
  level_analysis r;
  counter c(options);
  keyed root_board{start, key_of(start)};
  int root = c.visit(root_board, 0);
  r.boards = c.boards;
  r.capped = c.capped;
  if (c.stopped) {
    r.solvable = c.capped;
    if (c.capped) r.solutions = options.solution_cap;
    return r;
  }
  const node& n = c.nodes[root];
  r.solvable = n.win;
  if (!n.win) {
    r.complete = true;
    return r;
  }
  r.moves = c.moves;
  r.solutions = n.count;
  if (r.moves > 0) {
    r.forced = n.forced / r.moves;
    r.decisive = n.decisive / r.moves;
    r.free_moves = n.free_moves / r.moves;
  }
  r.decisions = n.decisive;
  r.difficulty = std::max(0.0, -std::log2(n.chance));
  r.lookahead_difficulty = std::max(0.0, -std::log2(n.careful));
  if (!options.find_survival) {
    r.complete = true;
    return r;
  }

  // The first chance to go wrong: walk the winning moves from the start until a board where
  // some open move loses; every board on the way offers only winning moves.
  struct entry {
    keyed b;
    int depth;
  };
  std::vector<entry> stack{{root_board, 0}};
  board_table walked;
  longest_play lp(options);
  const int floor = options.survival_floor > 0 ? static_cast<int>(options.survival_floor * r.moves) : 0;
  lp.best = floor;
  while (!stack.empty()) {
    entry e = stack.back();
    stack.pop_back();
    if (fast_done(e.b.f) || walked.get(e.b.k)) continue;
    walked.put(e.b.k, 1);
    int t[4];
    open_moves(e.b.f, t);
    bool losing = false;
    std::vector<keyed> next;
    for (int d = 0; d < 4; d++) {
      if (t[d] < 0) continue;
      keyed g = after(e.b, t[d]);
      if (c.wins(g)) {
        next.push_back(g);
        continue;
      }
      losing = true;
      bool exact;
      lp.run(g, e.depth + 1, &exact);
      if (r.first_chance < 0 || e.depth < r.first_chance) r.first_chance = e.depth;
    }
    if (!losing)
      for (const keyed& g : next) stack.push_back({g, e.depth + 1});
  }
  if (r.first_chance >= 0) r.survival = lp.best;
  r.survival_exact = !lp.stopped;
  r.survival_at_most_floor = floor > 0 && lp.best <= floor;
  if (r.survival_at_most_floor && r.first_chance >= 0) r.survival = floor;
  r.boards += lp.boards;
  r.complete = r.survival_exact;
  return r;
}

namespace {

// Cell code after the board is turned a quarter to the right (x, y) -> (9 - y, x) `turns`
// times and then, if `mirror`, flipped left to right.
int turned_code(int c, int turns, bool mirror) {
  if (c >= CELL_TELEPORT_FIRST) return CELL_TELEPORT_FIRST; // any teleport is like any other
  if (!is_arrow(c)) return c;
  // Arrows in the order right, down, left, up: a quarter turn to the right moves one on.
  const int ring[4] = {CELL_RIGHT, CELL_DOWN, CELL_LEFT, CELL_UP};
  int at = 0;
  while (ring[at] != c) at++;
  int code = ring[(at + turns) % 4];
  if (mirror) {
    if (code == CELL_RIGHT) code = CELL_LEFT;
    else if (code == CELL_LEFT) code = CELL_RIGHT;
  }
  return code;
}

} // namespace

double level_overlap(const int a[BOARD_SIZE][BOARD_SIZE], const int b[BOARD_SIZE][BOARD_SIZE]) {
  int cells_a = 0, cells_b = 0;
  int ta[BOARD_SIZE][BOARD_SIZE];
  for (int x = 0; x < BOARD_SIZE; x++)
    for (int y = 0; y < BOARD_SIZE; y++) {
      cells_a += a[x][y] > 0;
      cells_b += b[x][y] > 0;
      ta[x][y] = turned_code(a[x][y], 0, false);
    }
  int most = 0;
  for (int turns = 0; turns < 4; turns++)
    for (int mirror = 0; mirror < 2; mirror++) {
      int tb[BOARD_SIZE][BOARD_SIZE] = {};
      for (int x = 0; x < BOARD_SIZE; x++)
        for (int y = 0; y < BOARD_SIZE; y++) {
          int px = x, py = y;
          for (int t = 0; t < turns; t++) {
            int nx = BOARD_SIZE - 1 - py, ny = px;
            px = nx;
            py = ny;
          }
          if (mirror) px = BOARD_SIZE - 1 - px;
          tb[px][py] = turned_code(b[x][y], turns, mirror != 0);
        }
      for (int dx = -(BOARD_SIZE - 1); dx < BOARD_SIZE; dx++)
        for (int dy = -(BOARD_SIZE - 1); dy < BOARD_SIZE; dy++) {
          int same = 0;
          for (int x = std::max(0, dx); x < std::min(BOARD_SIZE, BOARD_SIZE + dx); x++)
            for (int y = std::max(0, dy); y < std::min(BOARD_SIZE, BOARD_SIZE + dy); y++) {
              int ca = ta[x][y], cb = tb[x - dx][y - dy];
              if (ca > 0 && ca == cb) same++;
            }
          most = std::max(most, same);
        }
    }
  int larger = std::max(cells_a, cells_b);
  return larger ? static_cast<double>(most) / larger : 0.0;
}
