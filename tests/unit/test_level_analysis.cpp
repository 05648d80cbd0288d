// The exact level figures against a plain count over every play of small boards, the two
// difficulty figures on boards whose answer is plain to see, the budgets, and the near-copy
// measure under shifts, turns and mirrors.
#include "game/rules/level_analysis.h"
#include "game/rules/level_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

bool board_of(const std::vector<std::string>& picture, fast_board& f, int cells[BOARD_SIZE][BOARD_SIZE]) {
  std::memset(cells, 0, sizeof(int) * BOARD_SIZE * BOARD_SIZE);
  for (size_t y = 0; y < picture.size(); y++)
    for (size_t x = 0; x < picture[y].size(); x++) cells[x][y] = char_code(picture[y][x]);
  return fast_from_level(f, cells);
}

// Every play, one by one, with no memory of boards: what the analysis must agree with.
struct plain_count {
  double solutions = 0, chance = 0, forced = 0, decisive = 0, free_moves = 0;
  int moves = 0;

  static bool wins(const fast_board& f) {
    if (fast_done(f)) return true;
    for (int dir = DIR_RIGHT; dir <= DIR_UP; dir++) {
      int t = fast_target(f, dir);
      if (t < 0) continue;
      fast_board g = f;
      fast_step(g, t);
      if (wins(g)) return true;
    }
    return false;
  }

  void plays(const fast_board& f, int depth, double chance_here, int forced_here, int decisive_here,
             int free_here) {
    if (fast_done(f)) {
      solutions++;
      chance += chance_here;
      forced += forced_here;
      decisive += decisive_here;
      free_moves += free_here;
      moves = depth;
      return;
    }
    std::vector<fast_board> winning;
    int open = 0;
    for (int dir = DIR_RIGHT; dir <= DIR_UP; dir++) {
      int t = fast_target(f, dir);
      if (t < 0) continue;
      open++;
      fast_board g = f;
      fast_step(g, t);
      if (wins(g)) winning.push_back(g);
    }
    int w = static_cast<int>(winning.size());
    for (const fast_board& g : winning)
      plays(g, depth + 1, chance_here / open, forced_here + (open == 1), decisive_here + (open > 1 && w < open),
            free_here + (open > 1 && w == open));
  }

  static int longest(const fast_board& f) {
    int best = 0;
    for (int dir = DIR_RIGHT; dir <= DIR_UP; dir++) {
      int t = fast_target(f, dir);
      if (t < 0) continue;
      fast_board g = f;
      fast_step(g, t);
      best = std::max(best, 1 + longest(g));
    }
    return best;
  }

  // The longest play through a losing move at the first chance to go wrong.
  static int survival(const fast_board& f, int depth) {
    if (fast_done(f)) return -1;
    std::vector<fast_board> winning;
    int best = -1;
    bool losing = false;
    for (int dir = DIR_RIGHT; dir <= DIR_UP; dir++) {
      int t = fast_target(f, dir);
      if (t < 0) continue;
      fast_board g = f;
      fast_step(g, t);
      if (wins(g)) {
        winning.push_back(g);
      } else {
        losing = true;
        best = std::max(best, depth + 1 + longest(g));
      }
    }
    if (!losing)
      for (const fast_board& g : winning) best = std::max(best, survival(g, depth + 1));
    return best;
  }
};

// A small level made from a random walk in the top-left w x h corner (so it can be cleared),
// with now and then an arrow where the walk went straight or a teleport pair.
void walked_level(std::mt19937& rng, int w, int h, int steps, int cells[BOARD_SIZE][BOARD_SIZE]) {
  std::memset(cells, 0, sizeof(int) * BOARD_SIZE * BOARD_SIZE);
  int x = static_cast<int>(rng() % w), y = static_cast<int>(rng() % h);
  cells[x][y] = CELL_START;
  for (int s = 0; s < steps; s++) {
    std::vector<std::pair<int, int>> next;
    for (int dir = DIR_RIGHT; dir <= DIR_UP; dir++) {
      int dx, dy;
      dir_delta(dir, dx, dy);
      int nx = x + dx, ny = y + dy;
      if (nx < 0 || ny < 0 || nx >= w || ny >= h || cells[nx][ny] >= 3) continue;
      next.push_back({nx, ny});
    }
    if (next.empty()) break;
    auto [nx, ny] = next[rng() % next.size()];
    if (cells[x][y] != CELL_START) cells[x][y]++;
    x = nx;
    y = ny;
  }
  for (int dir = DIR_RIGHT; dir <= DIR_UP; dir++) {
    int dx, dy;
    dir_delta(dir, dx, dy);
    int gx = x + dx, gy = y + dy;
    if (gx < 0 || gy < 0 || gx >= w || gy >= h || cells[gx][gy] != 0) continue;
    if (cells[x][y] != CELL_START) cells[x][y]++;
    cells[gx][gy] = CELL_GOAL;
    break;
  }
  if (rng() % 3 == 0) {
    int sx = static_cast<int>(rng() % w), sy = static_cast<int>(rng() % h);
    int tx = static_cast<int>(rng() % w), ty = static_cast<int>(rng() % h);
    if (cells[sx][sy] == 1 && cells[tx][ty] == 1 && (sx != tx || sy != ty)) {
      cells[sx][sy] = 17;
      cells[tx][ty] = 20;
    } else if (cells[sx][sy] == 1) {
      cells[sx][sy] = CELL_RIGHT + static_cast<int>(rng() % 4);
    }
  }
}

TEST(LevelAnalysis, AgreesWithACountOverEveryPlay) {
  std::mt19937 rng(19);
  int solvable = 0, with_survival = 0;
  for (int round = 0; round < 600; round++) {
    int cells[BOARD_SIZE][BOARD_SIZE];
    walked_level(rng, 3 + round % 2, 3 + (round / 2) % 2, 5 + round % 9, cells);
    fast_board start;
    if (!fast_from_level(start, cells)) continue;
    SCOPED_TRACE(level_rows(cells));
    level_analysis a = analyse_level(start);
    ASSERT_TRUE(a.complete);
    // The solver's dead-board test only saves work: with its quick part alone, the same figures.
    analysis_options quick;
    quick.full_test_moves = 1000;
    level_analysis b = analyse_level(start, quick);
    EXPECT_EQ(b.solutions, a.solutions);
    EXPECT_EQ(b.difficulty, a.difficulty);
    EXPECT_EQ(b.survival, a.survival);
    plain_count p;
    bool wins = plain_count::wins(start);
    ASSERT_EQ(a.solvable, wins);
    if (!wins) continue;
    solvable++;
    p.plays(start, 0, 1.0, 0, 0, 0);
    EXPECT_EQ(a.solutions, p.solutions);
    EXPECT_EQ(a.moves, p.moves);
    EXPECT_NEAR(a.difficulty, -std::log2(p.chance), 1e-9);
    EXPECT_LE(a.lookahead_difficulty, a.difficulty + 1e-9);
    if (p.moves > 0) {
      EXPECT_NEAR(a.forced, p.forced / p.solutions / p.moves, 1e-9);
      EXPECT_NEAR(a.decisive, p.decisive / p.solutions / p.moves, 1e-9);
      EXPECT_NEAR(a.free_moves, p.free_moves / p.solutions / p.moves, 1e-9);
    }
    int survival = plain_count::survival(start, 0);
    EXPECT_EQ(a.survival, survival);
    if (survival >= 0) with_survival++;
  }
  // Enough levels of both kinds for the comparison to mean something.
  EXPECT_GT(solvable, 200);
  EXPECT_GT(with_survival, 100);
}

TEST(LevelAnalysis, FiguresOfBoardsPlainToSee) {
  struct {
    const char* name;
    std::vector<std::string> rows;
    double solutions, difficulty, careful;
    int moves, survival;
  } cases[] = {
      // One way, no choice: nothing can go wrong.
      {"corridor", {"S11G"}, 1, 0, 0, 3, -1},
      // Down first is a dead end after one more move: a random player loses half the time, a
      // player who looks ahead never.
      {"gate", {"S>1", "1G1", "1<1"}, 1, 1, 0, 8, 2},
      // Up or down first: both win, a free move.
      {"crossing", {".1.", "S3G", ".1."}, 2, 0, 0, 6, -1},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    fast_board f;
    int cells[BOARD_SIZE][BOARD_SIZE];
    ASSERT_TRUE(board_of(c.rows, f, cells));
    level_analysis a = analyse_level(f);
    ASSERT_TRUE(a.complete);
    EXPECT_EQ(a.solutions, c.solutions);
    EXPECT_EQ(a.moves, c.moves);
    EXPECT_NEAR(a.difficulty, c.difficulty, 1e-9);
    EXPECT_NEAR(a.lookahead_difficulty, c.careful, 1e-9);
    EXPECT_EQ(a.survival, c.survival);
  }
}

TEST(LevelAnalysis, BudgetsAndCapsSayTheFiguresAreNotExact) {
  // An open board of ones has more solutions (86) than the cap, and more boards than a small
  // budget allows.
  const std::vector<std::string> rows = {"S1111", "11111", "11111", "11111", "G1111"};
  fast_board f;
  int cells[BOARD_SIZE][BOARD_SIZE];
  ASSERT_TRUE(board_of(rows, f, cells));
  analysis_options capped;
  capped.solution_cap = 50;
  level_analysis a = analyse_level(f, capped);
  EXPECT_FALSE(a.complete);
  EXPECT_TRUE(a.capped);
  EXPECT_EQ(a.solutions, 50);
  capped.solution_cap = 86;
  EXPECT_TRUE(analyse_level(f, capped).complete);
  analysis_options small;
  small.board_budget = 50;
  a = analyse_level(f, small);
  EXPECT_FALSE(a.complete);
  EXPECT_FALSE(a.capped);
  EXPECT_LE(a.boards, 51);

  // The longest losing play is only looked for beyond the floor, and a small budget leaves it
  // as a lower bound.
  fast_board g;
  ASSERT_TRUE(board_of({"S>1", "1G1", "1<1"}, g, cells));
  level_analysis exact = analyse_level(g);
  ASSERT_TRUE(exact.complete);
  ASSERT_GT(exact.survival, 0);
  analysis_options floor;
  floor.survival_floor = 1.0;
  level_analysis high = analyse_level(g, floor);
  EXPECT_TRUE(high.survival_at_most_floor);
  EXPECT_EQ(high.survival, exact.moves);
  analysis_options tight;
  tight.survival_budget = 0;
  level_analysis cut = analyse_level(g, tight);
  EXPECT_FALSE(cut.survival_exact);
  EXPECT_LE(cut.survival, exact.survival);
}

// A level turned a quarter to the right (x, y) -> (9 - y, x), its arrows with it.
void turn(int cells[BOARD_SIZE][BOARD_SIZE]) {
  int out[BOARD_SIZE][BOARD_SIZE] = {};
  for (int x = 0; x < BOARD_SIZE; x++)
    for (int y = 0; y < BOARD_SIZE; y++) {
      int c = cells[x][y];
      if (c == CELL_RIGHT) c = CELL_DOWN;
      else if (c == CELL_DOWN) c = CELL_LEFT;
      else if (c == CELL_LEFT) c = CELL_UP;
      else if (c == CELL_UP) c = CELL_RIGHT;
      out[BOARD_SIZE - 1 - y][x] = c;
    }
  std::memcpy(cells, out, sizeof out);
}

TEST(LevelOverlap, CopiesAreFoundWhateverWayTheyAreTurned) {
  fast_board f;
  int a[BOARD_SIZE][BOARD_SIZE], b[BOARD_SIZE][BOARD_SIZE];
  const std::vector<std::string> level = {"S>12", "..3v", "a.1A", "G121"};
  ASSERT_TRUE(board_of(level, f, a));
  std::memcpy(b, a, sizeof a);
  EXPECT_DOUBLE_EQ(level_overlap(a, b), 1.0);
  turn(b);
  EXPECT_DOUBLE_EQ(level_overlap(a, b), 1.0);
  // Mirrored and moved to the far corner, teleports of another pair.
  ASSERT_TRUE(board_of({"......", "......", "..21<S", "..v3..", "..B1.b", "..121G"}, f, b));
  EXPECT_DOUBLE_EQ(level_overlap(a, b), 1.0);
  // Arrows that do not turn with the board are other cells.
  ASSERT_TRUE(board_of({"S<12", "..3^", "a.1A", "G121"}, f, b));
  EXPECT_DOUBLE_EQ(level_overlap(a, b), 11.0 / 13.0);
  // A level of other counts shares only what happens to match.
  ASSERT_TRUE(board_of({"S2222", "22222", "2222G"}, f, b));
  EXPECT_LT(level_overlap(a, b), 0.5);
}

} // namespace
