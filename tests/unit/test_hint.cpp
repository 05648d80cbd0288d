// Tests of the hint's logic on the rules' board, without a screen: hints followed from every board
// of several levels win in the fewest steps; lost boards name the fewest undos (checked against
// an exhaustive search on small boards); the work comes in bounded slices; nothing is changed.
#include "game/rules/hint.h"
#include "game/rules/level_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Takes an allowed step through the engine, as the play screen does.
bool take_step(board_state& b, int dir) {
  int x, y, dx, dy;
  cell_of_marker(b, x, y);
  dir_delta(dir, dx, dy);
  if (check_step(b, x + dx, y + dy, dir, 1) != 1) return false;
  start_step(b, dir);
  while (b.move_dir != DIR_NONE) advance_step(b);
  return true;
}

std::vector<int> open_steps(const board_state& b) {
  fast_board f;
  std::vector<int> open;
  if (!fast_from_board(f, b)) return open;
  for (int dir = DIR_RIGHT; dir <= DIR_UP; dir++)
    if (fast_target(f, dir) >= 0) open.push_back(dir);
  return open;
}

// Every board reachable from a small level decided by trying every move, remembered by its cells.
class exhaustive {
public:
  bool wins(const fast_board& f) { return remaining(f) >= 0; }
  // Steps of the shortest way to clear the board, or -1 when there is none.
  int remaining(const fast_board& f) {
    if (fast_done(f)) return 0;
    std::string key(reinterpret_cast<const char*>(f.cell), sizeof f.cell);
    key += static_cast<char>(f.pos);
    auto it = known.find(key);
    if (it != known.end()) return it->second;
    int best = -1;
    for (int dir = DIR_RIGHT; dir <= DIR_UP; dir++) {
      int target = fast_target(f, dir);
      if (target < 0) continue;
      fast_board g = f;
      fast_step(g, target);
      int r = remaining(g);
      if (r >= 0 && (best < 0 || r + 1 < best)) best = r + 1;
    }
    known[key] = best;
    return best;
  }

private:
  std::map<std::string, int> known;
};

// A small level inside the top-left w x h corner, made by a random walk (so that it can be
// cleared), then spoilt half of the time by one changed cell; sometimes with a teleport pair.
void small_level(std::mt19937& rng, int w, int h, int cells[BOARD_SIZE][BOARD_SIZE]) {
  std::memset(cells, 0, sizeof(int) * BOARD_SIZE * BOARD_SIZE);
  int x = rng() % w, y = rng() % h;
  cells[x][y] = CELL_START;
  const int walk = 3 + rng() % (w * h + 2);
  for (int s = 0; s < walk; s++) {
    int dir = DIR_RIGHT + rng() % 4, dx, dy;
    dir_delta(dir, dx, dy);
    int nx = x + dx, ny = y + dy;
    if (nx < 0 || ny < 0 || nx >= w || ny >= h || cells[nx][ny] == CELL_START || cells[nx][ny] >= 3) continue;
    if (cells[x][y] != CELL_START) cells[x][y]++;
    x = nx;
    y = ny;
  }
  if (cells[x][y] == CELL_START) return; // nowhere walked: no goal, a level that cannot be won
  if (cells[x][y] == 0) cells[x][y] = CELL_GOAL;
  else {
    // The walk's end is a cell to leave once more: the goal goes next to it, if there is room.
    for (int dir = DIR_RIGHT; dir <= DIR_UP; dir++) {
      int dx, dy;
      dir_delta(dir, dx, dy);
      int gx = x + dx, gy = y + dy;
      if (gx < 0 || gy < 0 || gx >= w || gy >= h || cells[gx][gy] != 0) continue;
      cells[x][y]++;
      cells[gx][gy] = CELL_GOAL;
      break;
    }
  }
  if (rng() % 2) {
    int sx = rng() % w, sy = rng() % h, c = cells[sx][sy];
    if (c >= 1 && c <= 8) cells[sx][sy] = rng() % 2 ? c + 1 : CELL_RIGHT + rng() % 4;
  }
  if (rng() % 4 == 0) {
    int ax = rng() % w, ay = rng() % h, bx = rng() % w, by = rng() % h;
    if (cells[ax][ay] == 0 && cells[bx][by] == 0 && (ax != bx || ay != by)) {
      cells[ax][ay] = 16;
      cells[bx][by] = 19;
    }
  }
}

std::unique_ptr<board_state> board_of(const int cells[BOARD_SIZE][BOARD_SIZE]) {
  auto store = std::make_unique<level_store>();
  std::memcpy(store->cells[0], cells, sizeof store->cells[0]);
  auto b = std::make_unique<board_state>();
  load_level(*b, *store, 1);
  return b;
}

// The answer the exhaustive search expects for board b with its undo history.
hint_answer expected_hint(exhaustive& all, const board_state& b) {
  hint_answer want;
  auto copy = std::make_unique<board_state>(b);
  for (int k = 0;; k++) {
    fast_board f;
    if (!fast_from_board(f, *copy)) return want;
    if (all.wins(f)) {
      if (k == 0) {
        want.kind = HINT_STEP;
      } else {
        want.kind = HINT_UNDO;
        want.undos = k;
      }
      return want;
    }
    if (copy->undo_count == 0) {
      want.kind = f.cell[f.pos] == CELL_START ? HINT_NO_WAY : HINT_RESTART;
      return want;
    }
    undo_step(*copy);
  }
}

// Checks the hint on every board reachable within `depth` steps of b, with the history that led
// there, against the exhaustive search. Returns how many boards were checked.
int check_every_board(exhaustive& all, board_state& b, int depth, const std::string& picture) {
  if (b.level_done) return 0;
  fast_board f;
  if (!fast_from_board(f, b)) return 0;
  const hint_answer want = expected_hint(all, b);
  const hint_answer got = find_hint(b);
  EXPECT_EQ(got.kind, want.kind) << picture << "after " << b.undo_count << " steps";
  if (got.kind == HINT_UNDO) {
    EXPECT_EQ(got.undos, want.undos) << picture;
  }
  if (got.kind == HINT_STEP) {
    // The step keeps the level winnable and brings the end one step nearer: a shortest way.
    int target = fast_target(f, got.dir);
    EXPECT_GE(target, 0) << picture;
    if (target >= 0) {
      fast_board g = f;
      fast_step(g, target);
      EXPECT_EQ(all.remaining(g), all.remaining(f) - 1) << picture;
    }
  }
  int checked = 1;
  if (depth == 0) return checked;
  for (int dir : open_steps(b)) {
    auto next = std::make_unique<board_state>(b);
    if (!take_step(*next, dir)) continue;
    checked += check_every_board(all, *next, depth - 1, picture);
  }
  return checked;
}

TEST(Hint, SmallBoardsAgreeWithAnExhaustiveSearch) {
  std::mt19937 rng(21);
  int boards = 0, kinds[5] = {};
  for (int round = 0; round < 300; round++) {
    int cells[BOARD_SIZE][BOARD_SIZE];
    small_level(rng, 2 + round % 3, 2 + (round / 3) % 3, cells);
    auto b = board_of(cells);
    fast_board start;
    if (!fast_from_board(start, *b)) continue;
    exhaustive all;
    boards += check_every_board(all, *b, 6, level_rows(cells));
    kinds[expected_hint(all, *b).kind]++;
  }
  EXPECT_GT(boards, 3000);
  // Levels that can and cannot be won both came up.
  EXPECT_GT(kinds[HINT_STEP], 50);
  EXPECT_GT(kinds[HINT_NO_WAY], 20);
}

// The boards the play screen meets most: the hint asked after a wrong turn, one to a few steps
// back. The fewest undos must be found wherever in the history the wrong turn was.
TEST(Hint, LostBoardsCountTheUndosBackToTheWrongTurn) {
  std::mt19937 rng(5);
  int checked = 0;
  for (int round = 0; round < 2000 && checked < 150; round++) {
    int cells[BOARD_SIZE][BOARD_SIZE];
    small_level(rng, 3 + round % 2, 3 + (round / 2) % 2, cells);
    auto b = board_of(cells);
    exhaustive all;
    fast_board f;
    if (!fast_from_board(f, *b) || !all.wins(f)) continue;
    // A random play that goes wrong somewhere, and a few steps after the wrong turn.
    int after_wrong = -1;
    for (int step = 0; step < 40 && !b->level_done; step++) {
      std::vector<int> open = open_steps(*b);
      if (open.empty()) break;
      auto next = std::make_unique<board_state>(*b);
      take_step(*next, open[rng() % open.size()]);
      if (open_steps(*next).empty()) break; // the game would show its "bad" screen
      *b = *next;
      fast_from_board(f, *b);
      if (after_wrong < 0 && !all.wins(f)) after_wrong = 0;
      if (after_wrong >= 0 && ++after_wrong > static_cast<int>(rng() % 4)) break;
    }
    if (after_wrong < 0) continue;
    hint_answer want = expected_hint(all, *b);
    hint_answer got = find_hint(*b);
    EXPECT_EQ(got.kind, want.kind) << level_rows(cells);
    EXPECT_EQ(got.undos, want.undos) << level_rows(cells);
    checked++;
  }
  EXPECT_GE(checked, 100);
}

// With the oldest steps dropped from the history (as a full history drops them), undo cannot
// reach the boards before them: when none of those it reaches can be won, restart.
TEST(Hint, RestartWhenUndoCannotReachAWinnableBoard) {
  std::mt19937 rng(8);
  int checked = 0;
  for (int round = 0; round < 400 && checked < 30; round++) {
    int cells[BOARD_SIZE][BOARD_SIZE];
    small_level(rng, 3, 3, cells);
    auto b = board_of(cells);
    exhaustive all;
    fast_board f;
    if (!fast_from_board(f, *b) || !all.wins(f)) continue;
    for (int step = 0; step < 20; step++) {
      std::vector<int> open = open_steps(*b);
      if (open.empty() || b->level_done) break;
      auto next = std::make_unique<board_state>(*b);
      take_step(*next, open[rng() % open.size()]);
      if (open_steps(*next).empty()) break;
      *b = *next;
      if (fast_from_board(f, *b) && !all.wins(f)) break;
    }
    const hint_answer whole = expected_hint(all, *b);
    if (whole.kind != HINT_UNDO) continue;
    // Keep only the latest undos - 1 entries: every board they reach is lost.
    auto cut = std::make_unique<board_state>(*b);
    const int keep = whole.undos - 1;
    std::memmove(&cut->undo[0], &cut->undo[cut->undo_count - keep], sizeof(undo_entry) * keep);
    cut->undo_count = keep;
    EXPECT_EQ(find_hint(*b).undos, whole.undos) << level_rows(cells);
    EXPECT_EQ(find_hint(*cut).kind, HINT_RESTART) << level_rows(cells);
    checked++;
  }
  EXPECT_GE(checked, 20);
}

// Following the hints from any board of a level's solution, or of a play that has not gone wrong,
// clears the level in the fewest steps, and never changes the board it is asked about.
class HintFollowed : public ::testing::TestWithParam<int> {};

TEST_P(HintFollowed, FromEveryBoardOfTheSolutionAndOfPlaysThatCanStillWin) {
  const int level = GetParam();
  auto store = std::make_unique<level_store>();
  std::string warnings;
  ASSERT_TRUE(read_level_set(std::string(KELVARO_SOURCE_DIR) + "/media/level.txt", *store, &warnings));
  fast_board start;
  ASSERT_TRUE(fast_from_level(start, store->cells[level - 1]));
  const solve_result solution = solve(start);
  ASSERT_EQ(solution.outcome, SOLVE_SOLVED);
  const size_t length = solution.moves.size();

  // The boards to start from: every board of the solution, then of a few random plays as long
  // as they can still be won.
  std::vector<std::unique_ptr<board_state>> from;
  auto b = std::make_unique<board_state>();
  load_level(*b, *store, level);
  for (size_t i = 0; i < length; i++) {
    from.push_back(std::make_unique<board_state>(*b));
    ASSERT_TRUE(take_step(*b, letter_dir(solution.moves[i])));
  }
  std::mt19937 rng(level);
  for (int play = 0; play < 3; play++) {
    *b = board_state();
    load_level(*b, *store, level);
    for (;;) {
      std::vector<int> open = open_steps(*b);
      if (open.empty() || b->level_done) break;
      auto next = std::make_unique<board_state>(*b);
      take_step(*next, open[rng() % open.size()]);
      fast_board f;
      if (!fast_from_board(f, *next) || solve(f).outcome != SOLVE_SOLVED) break;
      *b = *next;
      from.push_back(std::make_unique<board_state>(*b));
    }
  }

  for (const auto& first : from) {
    auto play = std::make_unique<board_state>(*first);
    const int taken = play->undo_count;
    hint_memory memory; // as the play screen keeps it: a followed line needs no new search
    int steps = 0;
    while (!play->level_done && steps <= static_cast<int>(length)) {
      auto before = std::make_unique<board_state>(*play);
      hint_answer a = find_hint(*play, HINT_TOTAL_WORK, &memory);
      ASSERT_EQ(std::memcmp(before.get(), play.get(), sizeof(board_state)), 0) << "the hint changed the board";
      ASSERT_EQ(a.kind, HINT_STEP) << "level " << level << ", " << taken << " steps in, then " << steps;
      ASSERT_TRUE(take_step(*play, a.dir));
      steps++;
    }
    EXPECT_TRUE(play->level_done);
    // Every way to clear a level leaves each cell as often as it must: all have the same length.
    EXPECT_EQ(taken + steps, static_cast<int>(length)) << "level " << level;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, HintFollowed, ::testing::Values(1, 12, 25, 38, 47, 59, 66, 73, 80));

// A hint that needs more work than allowed answers "no hint"; given slices (the play screen's, one
// a frame), it goes on where it stopped and answers as in one go, each slice within its work.
TEST(Hint, WorkComesInBoundedSlices) {
  auto store = std::make_unique<level_store>();
  std::string warnings;
  ASSERT_TRUE(read_level_set(std::string(KELVARO_SOURCE_DIR) + "/media/level.txt", *store, &warnings));
  // Lost boards of the last levels: a random play's board a few steps after its wrong turn.
  std::mt19937 rng(3);
  int tried = 0, sliced = 0;
  for (int level = LEVEL_COUNT; level > LEVEL_COUNT - 10; level--) {
    auto b = std::make_unique<board_state>();
    load_level(*b, *store, level);
    for (int step = 0; step < 30; step++) {
      std::vector<int> open = open_steps(*b);
      if (open.empty()) break;
      auto next = std::make_unique<board_state>(*b);
      take_step(*next, open[rng() % open.size()]);
      if (open_steps(*next).empty()) break;
      *b = *next;
    }
    const hint_answer whole = find_hint(*b, 100000000);
    ASSERT_NE(whole.kind, HINT_NONE);
    const long long slice = HINT_SLICE;
    hint_search search;
    search.total_limit = 100000000;
    search.start(*b);
    long long spent = 0;
    int slices = 0;
    while (!search.work(slice)) {
      EXPECT_LE(search.answer().work - spent, slice + 10000) << "a slice ran on";
      spent = search.answer().work;
      slices++;
    }
    EXPECT_EQ(search.answer().kind, whole.kind) << "level " << level;
    EXPECT_EQ(search.answer().undos, whole.undos) << "level " << level;
    if (slices > 0) sliced++;
    if (whole.work > 4000) {
      EXPECT_EQ(find_hint(*b, whole.work / 4).kind, HINT_NONE) << "level " << level;
      tried++;
    }
  }
  EXPECT_GT(sliced, 2);
  EXPECT_GT(tried, 5);
}

// A hint needs a board at rest, and says nothing about a finished level.
TEST(Hint, NothingToSayWhileAStepRunsOrOnceTheLevelIsDone) {
  const char* rows[BOARD_SIZE] = {"S1G.......", "..........", "..........", "..........",
                                  "..........", "..........", "..........", "..........",
                                  "..........", ".........."};
  auto b = std::make_unique<board_state>();
  ASSERT_TRUE(board_from_rows(*b, rows));
  hint_answer first = find_hint(*b);
  EXPECT_EQ(first.kind, HINT_STEP);
  EXPECT_EQ(first.dir, DIR_RIGHT);
  int x, y;
  cell_of_marker(*b, x, y);
  ASSERT_EQ(check_step(*b, x + 1, y, DIR_RIGHT, 1), 1);
  start_step(*b, DIR_RIGHT);
  EXPECT_EQ(find_hint(*b).kind, HINT_NONE);
  while (b->move_dir != DIR_NONE) advance_step(*b);
  ASSERT_TRUE(take_step(*b, DIR_RIGHT));
  ASSERT_TRUE(b->level_done);
  EXPECT_EQ(find_hint(*b).kind, HINT_NONE);
}

} // namespace
