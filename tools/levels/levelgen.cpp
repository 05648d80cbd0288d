// levelgen: designs the game's 80 levels, eight worlds of ten, each world with one idea. The
// first level of a world teaches the idea on a small board in a few moves; the other nine use it
// on larger boards. A level is designed by a search over routes (one solution of the level,
// changed a little at a time, see route.h) scored by the exact level analysis: few solutions,
// many real decisions, few free moves, wrong moves that show soon, and a difficulty near the
// slot's target. Deterministic from a fixed seed.
//   levelgen write OUT.txt [WORLD...]   designs the level set (8000 raw bytes); with worlds
//                                       given, only those are designed again and the others
//                                       are kept from OUT.txt
//   levelgen slot WORLD SLOT            designs one slot and prints what every restart found
#include "route.h"
#include "game/rules/level_analysis.h"
#include "game/rules/level_text.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const unsigned SEED = 20250319;
const int SLOTS = 10;

// The island each piece of a world's routes stays on (a piece ends where a teleport is entered).
enum island_rule {
  ONE_PIECE,  // no teleports
  ISLANDS,    // every pair leads on to a new island: 0, 1, 2, ...
  SHORTCUTS,  // the pairs jump inside one island: 0, 0, 0, ...
  ROUND_TRIP, // away and back again: 0, 1, 0, 1
  MIXED,      // two islands in any order that uses both
};

struct world_spec {
  const char* idea;
  route_limits limits;
  int pairs_lo, pairs_hi;
  island_rule islands;
  int teach_lo, teach_hi;  // moves of the first level
  double teach_d_lo, teach_d_hi; // its difficulty
  int moves_lo, moves_hi;  // moves of levels 2..10
  double d_lo, d_hi;       // their difficulty band
  double cap;              // most solutions
  double min_decisive, max_free, max_survival;
  int min_arrows;          // arrows in a level at least
  int min_top_count;       // highest count of a level at least
};

const world_spec WORLDS[8] = {
    // idea, {top count, arrows}, pairs, islands, first level: moves, difficulty band;
    // levels 2..10: moves, difficulty band, solutions at most, decisive share at least, free
    // share at most, losing play at most, arrows at least, top count at least
    {"Counts: a cell marked n is left n times, so the route must come back to it",
     {3, false}, 0, 0, ONE_PIECE, 4, 8, 0.0, 1.0, 5, 16, 2.0, 5.5, 1000, 0.30, 0.30, 0.70, 0, 2},
    {"Arrows: one-way gates, crossed once and only in their direction",
     {3, true}, 0, 0, ONE_PIECE, 6, 10, 1.0, 2.0, 12, 24, 6.0, 9.0, 1000, 0.33, 0.28, 0.60, 2, 2},
    {"Crossroads: a high count is crossed again and again, and each crossing must be planned",
     {5, false}, 0, 0, ONE_PIECE, 7, 14, 2.5, 4.0, 18, 30, 9.5, 12.5, 1000, 0.35, 0.25, 0.55, 0, 4},
    {"Islands: a teleport pair joins two islands, and the jump must come at the right time",
     {3, true}, 1, 1, ISLANDS, 8, 16, 4.2, 5.0, 24, 38, 13.0, 16.0, 1000, 0.35, 0.25, 0.55, 0, 2},
    {"Chains: two or three pairs lead on from island to island, and each can be taken either way",
     {3, true}, 2, 3, ISLANDS, 10, 18, 5.2, 6.5, 30, 46, 16.5, 19.5, 100, 0.36, 0.24, 0.55, 0, 2},
    {"Shortcuts: teleports inside one island skip part of it, and what is skipped must wait",
     {4, true}, 2, 3, SHORTCUTS, 12, 20, 6.7, 8.0, 36, 54, 20.0, 23.0, 100, 0.38, 0.24, 0.55, 0, 3},
    {"Round trips: teleports take the marker away and bring it back, so counts are spent on both visits",
     {5, true}, 2, 3, ROUND_TRIP, 14, 22, 8.2, 10.0, 42, 60, 23.5, 26.5, 100, 0.40, 0.24, 0.55, 2, 3},
    {"Everything together: counts, gates, islands, shortcuts and round trips",
     {6, true}, 3, 3, MIXED, 16, 26, 10.2, 12.0, 48, 70, 27.0, 31.0, 100, 0.42, 0.24, 0.55, 3, 4},
};

// The ground of each world's first level, drawn by hand so that it makes a tidy little board
// ('0', '1', '2': the island of a cell); the route on it is designed. Empty: none drawn.
const char* const TEACHING_GROUNDS[8][BOARD_SIZE] = {
    {},
    {},
    {"..........", "..........", "..........", "...000....", "..00000...",
     "...000....", "..........", "..........", "..........", ".........."},
    {"..........", "..........", "..........", "..000.....", "..000.111.",
     "......111.", "..........", "..........", "..........", ".........."},
    {"..........", "..........", "..000.111.", "..000.111.", "..........",
     "....222...", "....222...", "..........", "..........", ".........."},
    {"..........", "..........", "..........", "..00000...", "..00000...",
     "..00000...", "..........", "..........", "..........", ".........."},
    {"..........", "..........", "..........", "..0000.111", "..0000.111",
     "..0000....", "..........", "..........", "..........", ".........."},
    {"..........", "..........", "..........", ".00000.111", ".00000.111",
     ".00000.111", "..........", "..........", "..........", ".........."},
};

bool teaching_ground(int world, ground& g) {
  const char* const* rows = TEACHING_GROUNDS[world - 1];
  if (!rows[0]) return false;
  g = ground();
  for (int y = 0; y < BOARD_SIZE; y++)
    for (int x = 0; x < BOARD_SIZE && rows[y][x]; x++)
      if (rows[y][x] >= '0' && rows[y][x] <= '3') {
        g.island[x * BOARD_SIZE + y] = rows[y][x] - '0';
        g.islands = std::max(g.islands, rows[y][x] - '0' + 1);
      }
  return true;
}

// First levels drawn by hand (the others are designed like the rest of their world).
struct hand_level {
  int world;
  const char* rows[BOARD_SIZE];
};
const hand_level HAND_LEVELS[] = {
    // The game's very first level: the 2 must be left twice, so the marker goes up and comes
    // back, and the goal opens only when everything else is gone.
    {1, {"..........", "..........", "..........", "..........", "....1.....",
         "...S2G....", "..........", "..........", "..........", ".........."}},
    // The arrows turn the ring into a one-way road: going down first ends at the foot of the
    // left arrow, which cannot be entered from the side.
    {2, {"..........", "..........", "..........", "...S>1....", "...1G1....",
         "...1<1....", "..........", "..........", "..........", ".........."}},
};

const hand_level* hand_level_of(int world) {
  for (const hand_level& h : HAND_LEVELS)
    if (h.world == world) return &h;
  return nullptr;
}

struct level {
  int cells[BOARD_SIZE][BOARD_SIZE] = {};
  level_analysis a;
};

struct candidate {
  ground g;
  route r;
  level l;
  double score = 1e18;
  double broken = 1e18; // how far the level is from the world's limits (0: within them)
};

// Groups of cells joined side by side, and how many cells each has.
std::vector<int> island_sizes(const int cells[BOARD_SIZE][BOARD_SIZE]) {
  std::vector<int> sizes;
  int mark[BOARD_SIZE][BOARD_SIZE] = {}, count = 0;
  for (int x = 0; x < BOARD_SIZE; x++)
    for (int y = 0; y < BOARD_SIZE; y++) {
      if (!cells[x][y] || mark[x][y]) continue;
      count++;
      sizes.push_back(0);
      std::vector<std::pair<int, int>> stack{{x, y}};
      mark[x][y] = count;
      while (!stack.empty()) {
        auto [cx, cy] = stack.back();
        stack.pop_back();
        sizes.back()++;
        const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
        for (int k = 0; k < 4; k++) {
          int nx = cx + dx[k], ny = cy + dy[k];
          if (nx < 0 || ny < 0 || nx >= BOARD_SIZE || ny >= BOARD_SIZE) continue;
          if (!cells[nx][ny] || mark[nx][ny]) continue;
          mark[nx][ny] = count;
          stack.push_back({nx, ny});
        }
      }
    }
  return sizes;
}

int islands(const int cells[BOARD_SIZE][BOARD_SIZE]) { return static_cast<int>(island_sizes(cells).size()); }

struct shape {
  int cells = 0, arrows = 0, pairs = 0, top = 0, edge = 0;
  int bounces = 0; // high counts side by side: the route bounces between them, which is dull
};

shape shape_of(const int c[BOARD_SIZE][BOARD_SIZE]) {
  shape s;
  for (int x = 0; x < BOARD_SIZE; x++)
    for (int y = 0; y < BOARD_SIZE; y++) {
      int v = c[x][y];
      if (!v) continue;
      s.cells++;
      if (is_arrow(v)) s.arrows++;
      if (v >= CELL_TELEPORT_FIRST && v < CELL_TELEPORT_FIRST + 3) s.pairs++;
      if (v <= 9) s.top = std::max(s.top, v);
      if (v >= 3 && v <= 9 && x + 1 < BOARD_SIZE && c[x + 1][y] >= 3 && c[x + 1][y] <= 9) s.bounces++;
      if (v >= 3 && v <= 9 && y + 1 < BOARD_SIZE && c[x][y + 1] >= 3 && c[x][y + 1] <= 9) s.bounces++;
      const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
      for (int k = 0; k < 4; k++) {
        int nx = x + dx[k], ny = y + dy[k];
        if (nx < 0 || ny < 0 || nx >= BOARD_SIZE || ny >= BOARD_SIZE || !c[nx][ny]) s.edge++;
      }
    }
  return s;
}

double over(double value, double limit) { return std::max(0.0, value - limit); }

// What one slot asks for.
struct slot_goal {
  int world;
  const world_spec* w;
  bool teaching;
  double difficulty;
  int moves_lo, moves_hi;
  int islands; // islands of the ground
  const std::vector<level>* others; // levels already chosen, not to be copied
  const std::vector<level>* alike;  // levels of earlier worlds made of the same cells, not to be copied
};

double score_of(const slot_goal& g, const level& l, double* broken = nullptr) {
  const level_analysis& a = l.a;
  if (broken) *broken = 1e6;
  if (!a.solvable || a.capped || a.moves == 0) return 1e6;
  const world_spec& w = *g.w;
  shape s = shape_of(l.cells);
  double sol = std::log2(std::max(1.0, a.solutions));
  // The longest losing play; when its search ran out of budget, the longest play it found (a
  // lower bound, which still tells a level whose wrong moves go on and on) and at least a
  // little beyond the limit.
  double survival = a.survival < 0 ? 0 : static_cast<double>(a.survival) / a.moves;
  if (!a.survival_exact) survival = std::max(survival, w.max_survival + 0.05);
  // Islands of a few cells are no islands to a player.
  std::vector<int> sizes = island_sizes(l.cells);
  // Broken goals, each measured so that a little wrong costs a little.
  double bad = 0;
  bad += over(sol, std::log2(w.cap));
  bad += 10 * over(a.free_moves, w.max_free);
  bad += 10 * over(w.min_decisive, a.decisive);
  bad += 8 * over(survival, g.teaching ? std::min(0.5, w.max_survival) : w.max_survival);
  bad += over(a.moves, g.moves_hi) / 2.0 + over(g.moves_lo, a.moves) / 2.0;
  if (g.teaching) bad += over(a.difficulty, g.w->teach_d_hi) + over(g.w->teach_d_lo, a.difficulty);
  bad += over(w.min_arrows, s.arrows) + over(w.min_top_count, s.top);
  bad += std::abs(static_cast<int>(sizes.size()) - g.islands);
  for (int size : sizes) bad += over(4, size);
  if (g.alike)
    for (const level& o : *g.alike) bad += 20 * over(level_overlap(l.cells, o.cells), 0.45);
  for (const level& o : *g.others) {
    bad += 20 * over(level_overlap(l.cells, o.cells), 0.45);
    // Two levels of one difficulty could not be put in order.
    if (std::fabs(o.a.difficulty - a.difficulty) < 0.05) bad += 1;
  }
  // Wishes.
  double soft = 0;
  if (!g.teaching) soft += std::fabs(a.difficulty - g.difficulty);
  // A first level should have one way through, and be a tidy little board.
  soft += (g.teaching ? 2.0 : 0.2) * sol;
  soft += (g.teaching ? 12.0 : 6.0) * over(static_cast<double>(s.edge) / s.cells, 1.25);
  soft -= 3.0 * a.decisive;
  soft += (g.teaching ? 5.0 : 1.0) * s.bounces;
  soft += 0.02 * a.moves;
  if (broken) *broken = bad;
  return 10 * bad + soft;
}

// Scores a candidate; one whose score cannot come under `threshold` may be scored only in
// part (without its longest losing play, which costs the most and only adds to the score).
void evaluate(const slot_goal& g, candidate& c, double threshold = 1e300) {
  fast_board f;
  if (!fast_from_level(f, c.l.cells)) {
    c.score = 1e9;
    return;
  }
  analysis_options o;
  o.solution_cap = 4 * g.w->cap;
  // Good levels are decided within a few thousand boards; the rest need not be known exactly.
  o.board_budget = 4000;
  o.full_test_moves = 12;
  o.survival_budget = 4000;
  o.survival_floor = g.w->max_survival;
  o.find_survival = false;
  c.l.a = analyse_level(f, o);
  c.score = score_of(g, c.l, &c.broken);
  if (c.score > threshold || !c.l.a.solvable || c.l.a.capped) return;
  o.find_survival = true;
  c.l.a = analyse_level(f, o);
  c.score = score_of(g, c.l, &c.broken);
}

double uniform(std::mt19937& rng) { return rng() / 4294967296.0; }
int below(std::mt19937& rng, int n) { return n > 0 ? static_cast<int>(rng() % static_cast<unsigned>(n)) : 0; }

// The islands of a new ground and the island of each piece of the route.
void plan_ground(int world, bool teaching, std::mt19937& rng, int moves, ground& g,
                 std::vector<int>& home) {
  const world_spec& w = WORLDS[world - 1];
  // A first level shows the idea with as few teleports as it takes.
  int pairs = teaching ? w.pairs_lo : w.pairs_lo + below(rng, w.pairs_hi - w.pairs_lo + 1);
  home.assign(1, 0);
  for (int k = 1; k <= pairs; k++) {
    switch (w.islands) {
    case ONE_PIECE: break;
    case ISLANDS: home.push_back(k); break;
    case SHORTCUTS: home.push_back(0); break;
    case ROUND_TRIP: home.push_back(k % 2); break;
    case MIXED: home.push_back(below(rng, 2)); break;
    }
  }
  if (w.islands == MIXED && *std::max_element(home.begin(), home.end()) == 0) home.back() = 1;
  int count = *std::max_element(home.begin(), home.end()) + 1;
  if (teaching && teaching_ground(world, g)) return;
  // About one cell of ground per move; an island gets a share for each piece on it.
  std::vector<int> sizes(count, 0);
  for (int h : home) sizes[h] += std::max(4, moves / static_cast<int>(home.size()));
  while (!grow_ground(rng, sizes, g)) {}
}

// Simulated annealing over routes, from a random route on a random ground.
candidate anneal(const slot_goal& goal, std::mt19937& rng, int iterations) {
  const world_spec& w = *goal.w;
  const route_limits& limits = w.limits;
  candidate cur;
  int moves = (goal.moves_lo + goal.moves_hi) / 2;
  std::vector<int> home;
  for (;;) {
    plan_ground(goal.world, goal.teaching, rng, moves, cur.g, home);
    bool made = false;
    for (int k = 0; k < 50 && !made; k++)
      made = random_route(rng, cur.g, home, moves, limits, cur.r) &&
             route_level(cur.r, cur.g, limits, cur.l.cells);
    if (made) break;
  }
  slot_goal g = goal;
  g.islands = cur.g.islands;
  evaluate(g, cur);
  candidate best = cur;
  for (int it = 0; it < iterations; it++) {
    double temp = 2.0 * std::pow(0.01, static_cast<double>(it) / iterations);
    candidate next;
    next.g = cur.g;
    bool ok = false;
    for (int k = 0; k < 40 && !ok; k++) {
      next.r = cur.r;
      ok = change_route(rng, cur.g, limits, next.r) && route_level(next.r, cur.g, limits, next.l.cells);
    }
    if (!ok) continue;
    // Accepted when the score comes under a threshold drawn first (Metropolis).
    double threshold = cur.score - temp * std::log(std::max(1e-300, uniform(rng)));
    evaluate(g, next, threshold);
    if (next.score <= threshold) cur = next;
    if (cur.score < best.score) best = cur;
  }
  return best;
}

// Moves the level's cells to the middle of the board (the rules do not care where they lie).
void centre(int cells[BOARD_SIZE][BOARD_SIZE]) {
  int x0 = BOARD_SIZE, x1 = -1, y0 = BOARD_SIZE, y1 = -1;
  for (int x = 0; x < BOARD_SIZE; x++)
    for (int y = 0; y < BOARD_SIZE; y++)
      if (cells[x][y]) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  if (x1 < 0) return;
  int dx = (BOARD_SIZE - (x1 - x0 + 1)) / 2 - x0, dy = (BOARD_SIZE - (y1 - y0 + 1)) / 2 - y0;
  int moved[BOARD_SIZE][BOARD_SIZE] = {};
  for (int x = x0; x <= x1; x++)
    for (int y = y0; y <= y1; y++) moved[x + dx][y + dy] = cells[x][y];
  std::memcpy(cells, moved, sizeof moved);
}

void analyse_fully(level& l) {
  fast_board f;
  fast_from_level(f, l.cells);
  analysis_options o;
  o.board_budget = 20000000;
  o.survival_budget = 20000000;
  l.a = analyse_level(f, o);
}

slot_goal goal_for(int world, int slot, const std::vector<level>* others) {
  const world_spec& w = WORLDS[world - 1];
  slot_goal g{world, &w, slot == 1, 0, w.moves_lo, w.moves_hi, 1, others, nullptr};
  if (slot == 1) {
    g.difficulty = w.teach_d_hi;
    g.moves_lo = w.teach_lo;
    g.moves_hi = w.teach_hi;
  } else {
    g.difficulty = w.d_lo + (w.d_hi - w.d_lo) * (slot - 2) / (SLOTS - 2);
  }
  return g;
}

// How hard each world's slots are searched: restarts, and a share of the full number of steps.
// The small levels of worlds 1-2 are cheap and get three restarts; a level of worlds 6-8 costs
// ten times as much to analyse as one of world 5, so their search is shorter. The whole set is
// made in about an hour with two worlds at a time on two cores.
const int RESTARTS[8] = {3, 3, 1, 1, 1, 1, 1, 1};
// Further restarts, each from a new random route, while the best level so far breaks a limit.
const int MORE_RESTARTS[8] = {0, 0, 0, 0, 0, 1, 3, 3};
const double EFFORT[8] = {1, 1, 1, 1, 1, 0.5, 0.25, 0.3};

int iterations_for(const slot_goal& g) {
  int full = g.teaching ? 1500 : 1500 + 30 * g.moves_hi;
  return static_cast<int>(full * EFFORT[g.world - 1]);
}

level design(int world, int slot, const std::vector<level>& others, const std::vector<level>& alike,
             bool verbose) {
  slot_goal g = goal_for(world, slot, &others);
  g.alike = &alike;
  candidate best;
  for (int r = 0; r < RESTARTS[world - 1] ||
                  (r < RESTARTS[world - 1] + MORE_RESTARTS[world - 1] && best.broken > 0);
       r++) {
    std::mt19937 rng(SEED + world * 1000 + slot * 10 + r);
    candidate c = anneal(g, rng, iterations_for(g));
    if (verbose) {
      std::printf("  restart %d: score %.2f\n", r, c.score);
      std::fflush(stdout);
    }
    if (c.score < best.score) best = c;
  }
  centre(best.l.cells);
  analyse_fully(best.l);
  return best.l;
}

void print_level(int number, const level& l) {
  const level_analysis& a = l.a;
  shape s = shape_of(l.cells);
  std::printf("%2d moves %3d solutions %4.0f%s forced %.2f decisive %.2f free %.2f survival %3d%s (%.2f) "
              "D %5.2f careful %5.2f cells %2d arrows %d pairs %d top %d islands %d\n",
              number, a.moves, a.solutions, a.capped ? "+" : "", a.forced, a.decisive, a.free_moves,
              a.survival, a.survival_exact ? "" : "+", a.moves ? double(a.survival) / a.moves : 0.0,
              a.difficulty, a.lookahead_difficulty, s.cells, s.arrows, s.pairs, s.top, islands(l.cells));
  std::fputs(level_rows(l.cells).c_str(), stdout);
  std::fflush(stdout);
}

bool read_set(const char* path, std::vector<level>& set) {
  FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  unsigned char bytes[LEVEL_COUNT * 100];
  bool whole = std::fread(bytes, 1, sizeof bytes, f) == sizeof bytes;
  std::fclose(f);
  if (!whole) return false;
  for (int n = 0; n < LEVEL_COUNT; n++)
    for (int i = 0; i < 100; i++) set[n].cells[i % 10][i / 10] = bytes[n * 100 + i];
  return true;
}

bool write_set(const char* path, const std::vector<level>& set) {
  std::vector<unsigned char> bytes;
  for (const level& l : set)
    for (int y = 0; y < BOARD_SIZE; y++)
      for (int x = 0; x < BOARD_SIZE; x++) bytes.push_back(static_cast<unsigned char>(l.cells[x][y]));
  std::string temp = std::string(path) + ".tmp";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fclose(f) == 0 && ok;
  return ok && std::rename(temp.c_str(), path) == 0;
}

int write(const char* path, const std::vector<int>& only) {
  auto began = std::chrono::steady_clock::now();
  std::vector<level> set(LEVEL_COUNT);
  if (!only.empty() && !read_set(path, set)) {
    std::fprintf(stderr, "levelgen: cannot read %s to keep its other worlds\n", path);
    return 1;
  }
  for (int world = 1; world <= 8; world++) {
    if (!only.empty() && std::find(only.begin(), only.end(), world) == only.end()) continue;
    // Near-copies are looked for inside the world (worlds with arrows or teleports differ from
    // the others in their cells anyway), so that most worlds are designed on their own; a world
    // of count cells only is also kept apart from the earlier worlds of count cells only.
    std::vector<level> others, alike;
    auto plain = [](int w) { return !WORLDS[w - 1].limits.arrows && WORLDS[w - 1].pairs_hi == 0; };
    for (int earlier = 1; earlier < world; earlier++)
      if (plain(world) && plain(earlier))
        alike.insert(alike.end(), set.begin() + (earlier - 1) * SLOTS, set.begin() + earlier * SLOTS);
    std::vector<level> made;
    for (int slot = 1; slot <= SLOTS; slot++) {
      level l;
      const hand_level* hand = slot == 1 ? hand_level_of(world) : nullptr;
      if (hand) {
        board_state b;
        board_from_rows(b, hand->rows);
        for (int x = 0; x < BOARD_SIZE; x++)
          for (int y = 0; y < BOARD_SIZE; y++) l.cells[x][y] = b.board[x][y];
        analyse_fully(l);
      } else {
        l = design(world, slot, others, alike, false);
      }
      others.push_back(l);
      made.push_back(l);
      std::printf("world %d slot %d (%.0f s)\n", world, slot,
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
      print_level((world - 1) * SLOTS + slot, l);
    }
    // The teaching level first, then the rest by difficulty.
    std::stable_sort(made.begin() + 1, made.end(),
                     [](const level& a, const level& b) { return a.a.difficulty < b.a.difficulty; });
    for (int slot = 0; slot < SLOTS; slot++) set[(world - 1) * SLOTS + slot] = made[slot];
    if (!write_set(path, set)) {
      std::fprintf(stderr, "levelgen: cannot write %s\n", path);
      return 1;
    }
  }
  std::printf("wrote %s in %.0f s\n", path,
              std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
  return 0;
}

int slot_only(int world, int slot, int restarts) {
  slot_goal g = goal_for(world, slot, nullptr);
  std::vector<level> none;
  g.others = &none;
  for (int r = 0; r < restarts; r++) {
    std::mt19937 rng(SEED + world * 1000 + slot * 10 + r);
    auto t0 = std::chrono::steady_clock::now();
    candidate c = anneal(g, rng, iterations_for(g));
    centre(c.l.cells);
    analyse_fully(c.l);
    std::printf("restart %d: score %.2f, %.0f s\n", r, c.score,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    print_level(0, c.l);
  }
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "write") {
    std::vector<int> only;
    for (int i = 3; i < argc; i++) {
      int w = std::atoi(argv[i]);
      if (w < 1 || w > 8) return 2;
      only.push_back(w);
    }
    return write(argv[2], only);
  }
  if ((argc == 4 || argc == 5) && std::string(argv[1]) == "slot") {
    int world = std::atoi(argv[2]), slot = std::atoi(argv[3]);
    if (world < 1 || world > 8 || slot < 1 || slot > SLOTS) return 2;
    int restarts = argc == 5 ? std::atoi(argv[4]) : RESTARTS[world - 1];
    if (restarts < 1) return 2;
    return slot_only(world, slot, restarts);
  }
  std::fprintf(stderr, "usage: levelgen write OUT.txt [WORLD...] | slot WORLD SLOT [RESTARTS]\n");
  return 2;
}
