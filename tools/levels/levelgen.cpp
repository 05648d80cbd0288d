// levelgen: builds level candidates from walks, checks them with the solver and picks the 80
// levels of the set, ten per group, rising in difficulty. Deterministic from a fixed seed.
//   levelgen write OUT.txt     the level set (8000 raw bytes)
//   levelgen explore GROUP N   N candidates of a group with their figures
//   levelgen solve             solves ten text rows from standard input
#include "walk.h"
#include "game/rules/level_check.h"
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

const unsigned SEED = 20240611;

// What a group of ten levels is made of, and the band of difficulty its levels fall in.
struct group_spec {
  int region_lo, region_hi;  // cells of the patch the walk covers
  int extra_lo, extra_hi;    // steps beyond one departure per cell
  int count_lo, count_hi;    // highest count cell
  int pairs_lo, pairs_hi;    // teleport pairs
  int min_arrows;
  int hubs;                  // cells the walk keeps coming back to (high counts)
  double d_lo, d_hi;         // difficulty band
  int min_cells;             // cells a level must have at least
  int min_top_count;         // highest count some level of the group must reach
};

const group_spec GROUPS[8] = {
    // region    extra    count  pairs arrows hubs  difficulty  cells top
    {5, 14,      0, 8,    2, 3,  0, 0,  0,     0,   1.0, 5.0,   5,    3},
    {12, 20,     2, 10,   3, 4,  0, 0,  2,     0,   5.0, 9.0,   10,   4},
    {16, 26,     4, 12,   3, 5,  1, 2,  2,     1,   9.0, 13.0,  15,   5},
    {22, 32,     6, 16,   4, 6,  2, 2,  3,     1,   13.0, 17.0, 20,   6},
    {30, 42,     10, 26,  5, 7,  3, 3,  3,     2,   17.0, 22.0, 26,   7},
    {38, 52,     10, 30,  6, 8,  3, 3,  4,     2,   22.0, 28.0, 36,   8},
    {50, 66,     12, 40,  8, 9,  3, 3,  5,     4,   28.0, 36.0, 48,   9},
    {72, 92,     16, 60,  9, 9,  3, 3,  6,     4,   38.0, 56.0, 70,   9},
};

int below(std::mt19937& rng, int n) { return n > 0 ? static_cast<int>(rng() % static_cast<unsigned>(n)) : 0; }
int between(std::mt19937& rng, int lo, int hi) { return lo + below(rng, hi - lo + 1); }

walk_params draw_params(const group_spec& g, std::mt19937& rng) {
  walk_params p;
  p.region = between(rng, g.region_lo, g.region_hi);
  p.extra_steps = between(rng, g.extra_lo, g.extra_hi);
  p.max_count = between(rng, g.count_lo, g.count_hi);
  p.pairs = between(rng, g.pairs_lo, g.pairs_hi);
  p.min_arrows = g.min_arrows;
  p.arrow_share = g.min_arrows > 0 ? 0.3 + 0.1 * below(rng, 5) : 0.0;
  p.straight_bias = g.min_arrows > 0 ? 2.0 : 1.0;
  p.revisit_bias = 1.5 + 0.25 * below(rng, 5);
  p.hubs = g.hubs;
  return p;
}

struct candidate {
  int cells[BOARD_SIZE][BOARD_SIZE];
  level_report report;
};

// The first level, made by hand: a few steps that show what a count cell is (the 2 must be left
// twice) and that the goal waits until everything else is gone.
const char* const FIRST_LEVEL[BOARD_SIZE] = {
    "..........", "..........", "..........", "...S21....", "....1G....",
    "..........", "..........", "..........", "..........", ".........."};

bool fits(const group_spec& g, const candidate& c) {
  const level_report& r = c.report;
  return r.problems.empty() && r.difficulty >= g.d_lo && r.difficulty < g.d_hi &&
         r.cells >= g.min_cells && r.arrows >= g.min_arrows && r.pairs >= g.pairs_lo &&
         r.steps <= MAX_LEVEL_STEPS;
}

// How much fun a level promises beyond its difficulty: real choices, traps among them, and a
// first step that can already go wrong.
double quality(const level_report& r) {
  double moves = std::max<size_t>(1, r.solution.size());
  double choices = r.choices / moves;
  double traps = r.choices ? static_cast<double>(r.traps) / r.choices : 0.0;
  return choices + traps + (r.first_traps > 0 ? 0.6 : 0.0);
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

bool make_candidate(const group_spec& g, std::mt19937& rng, candidate& c) {
  walk_params p = draw_params(g, rng);
  if (!walk_level(p, rng, c.cells)) return false;
  centre(c.cells);
  c.report = check_level(c.cells);
  return true;
}

void print_report(int level, const level_report& r) {
  std::printf("%2d cells %2d steps %3d arrows %d pairs %d max %d | moves %3zu choices %3d traps %3d first %d/%d | difficulty %5.1f\n",
              level, r.cells, r.steps, r.arrows, r.pairs, r.max_count, r.solution.size(), r.choices,
              r.traps, r.first_traps, r.first_moves, r.difficulty);
}

int explore(int group, int count) {
  std::mt19937 rng(SEED + group);
  const group_spec& g = GROUPS[group - 1];
  int made = 0;
  while (made < count) {
    candidate c;
    if (!make_candidate(g, rng, c)) continue;
    made++;
    std::printf("%s ", fits(g, c) ? "fits" : "    ");
    print_report(0, c.report);
    if (std::getenv("SHOW")) std::fputs(level_rows(c.cells).c_str(), stdout);
    std::fflush(stdout);
  }
  return 0;
}

int write_set(const char* out_path) {
  auto began = std::chrono::steady_clock::now();
  std::vector<candidate> chosen(LEVEL_COUNT);
  {
    board_state b;
    board_from_rows(b, FIRST_LEVEL);
    for (int x = 0; x < BOARD_SIZE; x++)
      for (int y = 0; y < BOARD_SIZE; y++) chosen[0].cells[x][y] = b.board[x][y];
    centre(chosen[0].cells);
    chosen[0].report = check_level(chosen[0].cells);
  }
  for (int group = 1; group <= 8; group++) {
    const group_spec& g = GROUPS[group - 1];
    std::mt19937 rng(SEED + group);
    const int first_slot = group == 1 ? 1 : 0;
    const int slots = 10 - first_slot;
    // Candidates until every tenth of the band has a few to choose from (or enough tries).
    std::vector<candidate> pool;
    int tries = 0;
    // tries: walks that made a level (each costs a full check); failed walks cost little.
    const int max_tries = group <= 4 ? 400 : group <= 6 ? 160 : 100;
    for (;;) {
      int per_band[10] = {};
      for (const candidate& c : pool)
        per_band[std::min(9, static_cast<int>((c.report.difficulty - g.d_lo) / (g.d_hi - g.d_lo) * 10))]++;
      bool enough = true;
      for (int s = first_slot; s < 10; s++) enough &= per_band[s] >= 2;
      if (enough || tries >= max_tries) break;
      candidate c;
      if (!make_candidate(g, rng, c)) continue;
      tries++;
      if (fits(g, c)) pool.push_back(c);
    }
    // Each slot takes the best unused candidate near its target difficulty.
    std::vector<bool> used(pool.size(), false);
    std::vector<candidate> picked;
    bool top_reached = false;
    for (int s = first_slot; s < 10; s++) {
      double target = g.d_lo + (g.d_hi - g.d_lo) * (s + 0.5) / 10.0;
      int best = -1;
      double best_score = -1e9;
      for (size_t i = 0; i < pool.size(); i++) {
        if (used[i]) continue;
        const level_report& r = pool[i].report;
        double score = quality(r) - 4.0 * std::fabs(r.difficulty - target) / (g.d_hi - g.d_lo);
        // The group's last slot goes to a level with its highest count, if none has it yet.
        if (s == 9 && !top_reached && r.max_count >= g.min_top_count) score += 10;
        if (score > best_score) {
          best_score = score;
          best = static_cast<int>(i);
        }
      }
      if (best < 0) {
        std::fprintf(stderr, "levelgen: group %d has too few candidates (%zu after %d tries)\n",
                     group, pool.size(), tries);
        return 1;
      }
      used[best] = true;
      top_reached |= pool[best].report.max_count >= g.min_top_count;
      picked.push_back(pool[best]);
    }
    std::sort(picked.begin(), picked.end(), [](const candidate& a, const candidate& b) {
      return a.report.difficulty < b.report.difficulty;
    });
    for (int s = 0; s < slots; s++) chosen[(group - 1) * 10 + first_slot + s] = picked[s];
    std::fprintf(stderr, "group %d: %zu candidates from %d walks\n", group, pool.size(), tries);
  }

  std::vector<unsigned char> bytes;
  for (int level = 0; level < LEVEL_COUNT; level++) {
    print_report(level + 1, chosen[level].report);
    for (int y = 0; y < BOARD_SIZE; y++)
      for (int x = 0; x < BOARD_SIZE; x++) bytes.push_back(static_cast<unsigned char>(chosen[level].cells[x][y]));
  }
  FILE* f = std::fopen(out_path, "wb");
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
    std::fprintf(stderr, "levelgen: cannot write %s\n", out_path);
    if (f) std::fclose(f);
    return 1;
  }
  std::fclose(f);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::fprintf(stderr, "wrote %s (%zu bytes) in %.0f s\n", out_path, bytes.size(), seconds);
  return 0;
}

// Solves a level given as ten text rows on standard input (for looking into the solver).
int solve_text() {
  char line[64];
  std::string rows[BOARD_SIZE];
  for (int y = 0; y < BOARD_SIZE; y++) {
    if (!std::fgets(line, sizeof line, stdin)) return 2;
    rows[y] = std::string(line).substr(0, BOARD_SIZE);
  }
  const char* ptrs[BOARD_SIZE];
  for (int y = 0; y < BOARD_SIZE; y++) ptrs[y] = rows[y].c_str();
  board_state b;
  if (!board_from_rows(b, ptrs)) return 2;
  fast_board f;
  fast_from_board(f, b);
  solve_options o;
  auto t0 = std::chrono::steady_clock::now();
  solve_result r = solve(f, o);
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("%s nodes %lld %.3fs %s\n",
              r.outcome == SOLVE_SOLVED ? "solved" : r.outcome == SOLVE_UNSOLVABLE ? "unsolvable" : "unknown",
              r.nodes, s, r.moves.c_str());
  return r.outcome == SOLVE_SOLVED ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "write") return write_set(argv[2]);
  if (argc == 4 && std::string(argv[1]) == "explore") {
    int group = std::atoi(argv[2]);
    if (group < 1 || group > 8) return 2;
    return explore(group, std::atoi(argv[3]));
  }
  if (argc == 2 && std::string(argv[1]) == "solve") return solve_text();
  std::fprintf(stderr, "usage: levelgen write OUT.txt | explore GROUP N | solve < ROWS\n");
  return 2;
}
