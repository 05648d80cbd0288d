// Tests of the solver: its compact rules against the rules engine, its answers against a plain
// search on many small boards, and its solutions replayed through the engine.
#include "game/rules/level_check.h"
#include "game/rules/level_text.h"
#include "game/rules/solver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

// A random small level in the top-left w x h corner: count cells, arrows, maybe a teleport pair,
// one start and one goal.
void random_level(std::mt19937& rng, int w, int h, int max_count, bool teleports,
                  int cells[BOARD_SIZE][BOARD_SIZE]) {
  std::memset(cells, 0, sizeof(int) * BOARD_SIZE * BOARD_SIZE);
  std::uniform_int_distribution<int> roll(0, 99);
  for (int x = 0; x < w; x++)
    for (int y = 0; y < h; y++) {
      int r = roll(rng);
      if (r < 15) cells[x][y] = 0;
      else if (r < 85) cells[x][y] = 1 + roll(rng) % max_count;
      else cells[x][y] = CELL_RIGHT + roll(rng) % 4;
    }
  std::vector<int> spots;
  for (int x = 0; x < w; x++)
    for (int y = 0; y < h; y++) spots.push_back(x * BOARD_SIZE + y);
  std::shuffle(spots.begin(), spots.end(), rng);
  cells[spots[0] / BOARD_SIZE][spots[0] % BOARD_SIZE] = CELL_START;
  cells[spots[1] / BOARD_SIZE][spots[1] % BOARD_SIZE] = CELL_GOAL;
  if (teleports) {
    int pair = roll(rng) % 3;
    cells[spots[2] / BOARD_SIZE][spots[2] % BOARD_SIZE] = 16 + pair;
    cells[spots[3] / BOARD_SIZE][spots[3] % BOARD_SIZE] = 19 + pair;
  }
}

std::unique_ptr<board_state> engine_board(const int cells[BOARD_SIZE][BOARD_SIZE]) {
  auto store = std::make_unique<level_store>();
  std::memcpy(store->cells[0], cells, sizeof store->cells[0]);
  auto b = std::make_unique<board_state>();
  load_level(*b, *store, 1);
  return b;
}

// The solver's compact rules must allow the same steps and leave the same board as the
// engine's check_step / start_step / advance_step, step after step.
TEST(Solver, CompactRulesMatchTheEngine) {
  std::mt19937 rng(7);
  int games = 0, steps = 0;
  for (int round = 0; round < 400; round++) {
    int cells[BOARD_SIZE][BOARD_SIZE];
    int w = 3 + round % 8, h = 3 + (round / 8) % 8;
    random_level(rng, w, h, 1 + round % 9, round % 2 == 0, cells);
    auto b = engine_board(cells);
    fast_board f;
    ASSERT_TRUE(fast_from_level(f, cells));
    games++;
    for (int move = 0; move < 200; move++) {
      std::vector<int> open;
      for (int dir = DIR_RIGHT; dir <= DIR_UP; dir++) {
        int x, y, dx, dy;
        cell_of_marker(*b, x, y);
        dir_delta(dir, dx, dy);
        bool engine = check_step(*b, x + dx, y + dy, dir, 0) == 1;
        ASSERT_EQ(engine, fast_target(f, dir) >= 0) << "round " << round << " move " << move << " dir " << dir;
        if (engine) open.push_back(dir);
      }
      if (open.empty()) break;
      int dir = open[rng() % open.size()];
      int x, y, dx, dy;
      cell_of_marker(*b, x, y);
      dir_delta(dir, dx, dy);
      ASSERT_EQ(check_step(*b, x + dx, y + dy, dir, 1), 1);
      start_step(*b, dir);
      while (b->move_dir != DIR_NONE) advance_step(*b);
      fast_step(f, fast_target(f, dir));
      steps++;
      fast_board g;
      ASSERT_TRUE(fast_from_board(g, *b));
      ASSERT_EQ(std::memcmp(f.cell, g.cell, sizeof f.cell), 0) << "round " << round << " move " << move;
      ASSERT_EQ(f.pos, g.pos);
      ASSERT_EQ(f.positive, g.positive);
      ASSERT_EQ(fast_done(f), b->level_done == 1);
      if (b->level_done) break;
    }
  }
  EXPECT_GT(steps, games * 3); // the boards were played, not only set up
}

// A level made from a random walk inside the top-left w x h corner (so it can be cleared),
// then, half of the time, spoilt a little: one count raised or lowered, or one cell turned into
// an arrow or a teleport pair. Those near misses are where a wrong dead-board test would show.
void walked_level(std::mt19937& rng, int w, int h, int steps, int cells[BOARD_SIZE][BOARD_SIZE]) {
  std::memset(cells, 0, sizeof(int) * BOARD_SIZE * BOARD_SIZE);
  int x = rng() % w, y = rng() % h;
  cells[x][y] = CELL_START;
  for (int s = 0; s < steps; s++) {
    std::vector<std::pair<int, int>> next;
    for (int dir = DIR_RIGHT; dir <= DIR_UP; dir++) {
      int dx, dy;
      dir_delta(dir, dx, dy);
      int nx = x + dx, ny = y + dy;
      if (nx < 0 || ny < 0 || nx >= w || ny >= h || cells[nx][ny] >= 9) continue;
      next.push_back({nx, ny});
    }
    if (next.empty()) break;
    auto [nx, ny] = next[rng() % next.size()];
    if (cells[x][y] != CELL_START) cells[x][y]++; // one more departure
    x = nx;
    y = ny;
  }
  // The walk's last cell is left once more, into a fresh goal next to it (if there is one).
  for (int dir = DIR_RIGHT; dir <= DIR_UP; dir++) {
    int dx, dy;
    dir_delta(dir, dx, dy);
    int gx = x + dx, gy = y + dy;
    if (gx < 0 || gy < 0 || gx >= w || gy >= h || cells[gx][gy] != 0) continue;
    if (cells[x][y] != CELL_START) cells[x][y]++;
    cells[gx][gy] = CELL_GOAL;
    break;
  }
  if (rng() % 2) {
    int sx = rng() % w, sy = rng() % h, c = cells[sx][sy];
    switch (rng() % 4) {
    case 0: if (c >= 1 && c < 9) cells[sx][sy] = c + 1; break;
    case 1: if (c >= 2 && c <= 9) cells[sx][sy] = c - 1; break;
    case 2: if (c >= 1 && c <= 9) cells[sx][sy] = CELL_RIGHT + rng() % 4; break;
    default: {
      int tx = rng() % w, ty = rng() % h;
      if (c >= 1 && c <= 9 && cells[tx][ty] >= 1 && cells[tx][ty] <= 9 && (tx != sx || ty != sy)) {
        cells[sx][sy] = 17;
        cells[tx][ty] = 20;
      }
    }
    }
  }
}

// The dead-board test must never throw away a board that can be cleared: on small boards the
// solver with it answers as a plain search over every move does.
TEST(Solver, AnswersAsAPlainSearchOnSmallBoards) {
  std::mt19937 rng(11);
  int solvable = 0, unsolvable = 0;
  for (int round = 0; round < 3000; round++) {
    int cells[BOARD_SIZE][BOARD_SIZE];
    int w = 2 + round % 3, h = 2 + (round / 3) % 3;
    if (round % 4 == 3) random_level(rng, w, h, 1 + round % 3, round % 8 == 3, cells);
    else walked_level(rng, w, h, 4 + round % 11, cells);
    fast_board start;
    if (!fast_from_level(start, cells)) continue;
    solve_options plain;
    plain.prune = false;
    solve_result expected = solve(start, plain);
    ASSERT_NE(expected.outcome, SOLVE_UNKNOWN);
    solve_result got = solve(start);
    ASSERT_EQ(got.outcome, expected.outcome) << level_rows(cells);
    if (got.outcome == SOLVE_SOLVED) {
      solvable++;
      std::string why;
      EXPECT_TRUE(replay_solution(cells, got.moves, &why)) << why << "\n" << level_rows(cells);
    } else {
      unsolvable++;
    }
  }
  // Both answers must have come up often enough for the comparison to mean something.
  EXPECT_GT(solvable, 500);
  EXPECT_GT(unsolvable, 500);
}

TEST(Solver, DeadBoards) {
  struct {
    const char* name;
    std::vector<const char*> rows;
    bool dead;
  } cases[] = {
      {"open line", {"S2G.", ".1..", "....", "...."}, false},
      {"cut off cell", {"S1G.", "....", "...1", "...."}, true},
      {"arrow against the way", {"S<1G", "....", "....", "...."}, true},
      {"count too high for its neighbours", {"S3G.", "....", "....", "...."}, true},
      {"checkerboard sums differ", {"S11.", ".11.", "..G.", "...."}, true},
      {"teleport bridges a gap", {"Sa..", "....", "..A1", "...G"}, false},
      {"no goal", {"S11.", "....", "....", "...."}, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> rows;
    for (const char* r : c.rows) rows.push_back(std::string(r) + "......");
    while (rows.size() < 10) rows.push_back("..........");
    const char* ptrs[10];
    for (int i = 0; i < 10; i++) ptrs[i] = rows[i].c_str();
    auto b = std::make_unique<board_state>();
    ASSERT_TRUE(board_from_rows(*b, ptrs));
    fast_board f;
    ASSERT_TRUE(fast_from_board(f, *b));
    EXPECT_EQ(board_is_dead(f), c.dead);
    solve_options plain;
    plain.prune = false;
    EXPECT_EQ(solve(f, plain).outcome, c.dead ? SOLVE_UNSOLVABLE : SOLVE_SOLVED);
  }
}

TEST(Solver, NodeBoundGivesUnknown) {
  // A large open board takes a plain search more than a handful of boards.
  int cells[BOARD_SIZE][BOARD_SIZE] = {};
  for (int x = 0; x < 6; x++)
    for (int y = 0; y < 6; y++) cells[x][y] = 2;
  cells[0][0] = CELL_START;
  cells[5][5] = CELL_GOAL;
  fast_board f;
  ASSERT_TRUE(fast_from_level(f, cells));
  solve_options o;
  o.prune = false;
  o.node_limit = 50;
  solve_result r = solve(f, o);
  EXPECT_EQ(r.outcome, SOLVE_UNKNOWN);
  EXPECT_LE(r.nodes, 51);
}

TEST(Solver, LevelChecksNameWhatIsWrong) {
  struct {
    const char* name;
    std::vector<const char*> rows;
    const char* problem; // nullptr: the level passes
  } cases[] = {
      {"good", {"S2G.", ".1.."}, nullptr},
      {"two starts", {"S2G.", ".1.S"}, "2 start cells"},
      {"no goal", {"S211", "..1."}, "0 goal cells"},
      {"lone teleport", {"S2aG", "..1."}, "teleport 16 without its partner 19"},
      {"doubled teleport", {"Sa1G", "aA1."}, "teleport 16 on 2 cells"},
      {"no first step", {"S.1G", "..1."}, "no first step from the start"},
      {"unsolvable", {"S1G.", "...1"}, "no solution"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    int cells[BOARD_SIZE][BOARD_SIZE] = {};
    for (size_t y = 0; y < c.rows.size(); y++)
      for (int x = 0; c.rows[y][x]; x++) cells[x][y] = char_code(c.rows[y][x]);
    check_options o;
    o.figures = false;
    level_report r = check_level(cells, o);
    if (!c.problem) {
      EXPECT_TRUE(r.problems.empty()) << r.problems[0];
      continue;
    }
    bool named = false;
    for (const std::string& p : r.problems) named |= p == c.problem;
    EXPECT_TRUE(named) << (r.problems.empty() ? "no problem found" : r.problems[0]);
  }
  int big[BOARD_SIZE][BOARD_SIZE];
  for (auto& column : big)
    for (int& c : column) c = 9;
  big[0][0] = CELL_START;
  big[9][9] = CELL_GOAL;
  check_options o;
  o.figures = false;
  level_report r = check_level(big, o);
  ASSERT_FALSE(r.problems.empty());
  EXPECT_EQ(r.problems[0], "883 steps, more than 500");
}

} // namespace
