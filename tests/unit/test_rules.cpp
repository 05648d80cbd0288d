// Tests of the move rules: entering and leaving every kind of cell, the goal, teleports, stuck
// detection, the animated step, undo and the reading of level.txt.
#include "game/rules/level_text.h"
#include "game/rules/rules.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// make_unique with empty parentheses value-initialises, so every test starts from a fresh board
// rather than one left over from an earlier case.
std::unique_ptr<board_state> empty_board() { return std::make_unique<board_state>(); }

// The marker lives in pixels, so placing it on a cell goes through cell_pixel, the mapping that
// marker_cell reverses.
void put_marker(board_state& b, int x, int y) { cell_pixel(b, x, y, b.marker_x, b.marker_y); }

// Returning a pair lets results compare against make_pair inside EXPECT_EQ.
std::pair<int, int> marker_cell(const board_state& b) {
  int x, y;
  cell_of_marker(b, x, y);
  return {x, y};
}

// Takes one step the way the play screen does: checked with record 1, then animated to its end.
bool step(board_state& b, int dir) {
  int x, y, dx, dy;
  cell_of_marker(b, x, y);
  dir_delta(dir, dx, dy);
  // The target is the neighbour in dir. Record 1 makes check_step push an undo entry, which is why
  // the undo tests find undo_count equal to the number of steps taken.
  if (!check_step(b, x + dx, y + dy, dir, 1)) return false;
  start_step(b, dir);
  int frames = 1;
  // A normal step ends after eight frames: start_step plus seven advances, as the animation test
  // counts. The 100-frame cap turns a step that never ends into a false result instead of a hang.
  while (b.move_dir != DIR_NONE && frames < 100) {
    advance_step(b);
    frames++;
  }
  // True only when the check passed and the animation came to rest.
  return b.move_dir == DIR_NONE;
}

// board_from_rows takes exactly ten row strings, one per y, each character being the cell at that
// x. A failure is reported by EXPECT, so the test goes on with whatever board resulted.
std::unique_ptr<board_state> board_of(std::vector<const char*> rows) {
  auto b = empty_board();
  EXPECT_EQ(rows.size(), 10u);
  EXPECT_TRUE(board_from_rows(*b, rows.data()));
  return b;
}

// DIR_NAME is indexed directly by the direction value, with index 0 for no direction, so the names
// follow the order right, left, down, up.
const int DIRS[4] = {DIR_RIGHT, DIR_LEFT, DIR_DOWN, DIR_UP};
const char* DIR_NAME[5] = {"none", "right", "left", "down", "up"};

// Bit of a direction in the "allowed" masks below.
int bit(int dir) { return 1 << dir; }
// A mask with all four direction bits: the step is allowed whichever way it goes.
const int ALL = bit(DIR_RIGHT) | bit(DIR_LEFT) | bit(DIR_DOWN) | bit(DIR_UP);

struct kind_case {
  const char* name;
  int code;
  int allowed;    // directions in which the step is allowed
  int left_after; // code the cell keeps once left (for the leaving table)
};

// A count of 3 leaves 2 behind, while every other kind is left empty. An arrow admits only its own
// direction, and the start admits none. Teleports 16 and 21 are the two ends of the teleport codes
// looped over later.
const kind_case KINDS[] = {
    {"count 3", 3, ALL, 2},
    {"count 1", 1, ALL, CELL_EMPTY},
    {"arrow right", CELL_RIGHT, bit(DIR_RIGHT), CELL_EMPTY},
    {"arrow left", CELL_LEFT, bit(DIR_LEFT), CELL_EMPTY},
    {"arrow down", CELL_DOWN, bit(DIR_DOWN), CELL_EMPTY},
    {"arrow up", CELL_UP, bit(DIR_UP), CELL_EMPTY},
    {"start", CELL_START, 0, CELL_EMPTY},
    {"goal", CELL_GOAL, ALL, CELL_EMPTY},
    {"teleport 16", 16, ALL, CELL_EMPTY},
    {"teleport 21", 21, ALL, CELL_EMPTY},
};

// The marker stands at (5,5) on a cell of 2, with the kind under test next to it. Board indices
// are [x][y], so dx shifts the first index. A refused step must push no undo entry and leave the
// marker where it was.
TEST(Rules, EnteringEveryKindInEveryDirection) {
  for (const kind_case& k : KINDS)
    for (int dir : DIRS) {
      SCOPED_TRACE(std::string(k.name) + " entered going " + DIR_NAME[dir]);
      auto b = empty_board();
      int dx, dy;
      dir_delta(dir, dx, dy);
      b->board[5][5] = 2;
      b->board[5 + dx][5 + dy] = k.code;
      // A teleport's partner stands in a corner; the goal needs a board of two cells.
      bool teleport = k.code >= CELL_TELEPORT_FIRST;
      // The goal is allowed here because the only positive cells are the 2 under the marker and
      // the goal itself.
      if (teleport) b->board[0][9] = teleport_partner(k.code);
      put_marker(*b, 5, 5);
      bool expected = (k.allowed & bit(dir)) != 0;
      ASSERT_EQ(step(*b, dir), expected);
      if (!expected) {
        EXPECT_EQ(b->undo_count, 0);
        EXPECT_EQ(marker_cell(*b), std::make_pair(5, 5));
        continue;
      }
      // Leaving the 2 lowers it to 1 whatever the kind entered.
      EXPECT_EQ(b->board[5][5], 1);
      // The marker ends on the partner, the entered teleport is emptied, and the partner keeps its
      // code until the marker leaves it.
      if (teleport) {
        EXPECT_EQ(marker_cell(*b), std::make_pair(0, 9));
        EXPECT_EQ(b->board[5 + dx][5 + dy], CELL_EMPTY);
        EXPECT_EQ(b->board[0][9], teleport_partner(k.code));
      } else {
        EXPECT_EQ(marker_cell(*b), std::make_pair(5 + dx, 5 + dy));
        EXPECT_EQ(b->board[5 + dx][5 + dy], k.code);
      }
    }
}

// A 1 is put on every side, so any direction has a legal target. Only an arrow refuses, and then
// the cell keeps its code; otherwise it becomes left_after, e.g. a count of 3 becomes 2.
TEST(Rules, LeavingEveryKindInEveryDirection) {
  for (const kind_case& k : KINDS) {
    if (k.code == CELL_START) continue; // the start is left like a count cell of 1, below
    for (int dir : DIRS) {
      SCOPED_TRACE(std::string(k.name) + " left going " + DIR_NAME[dir]);
      auto b = empty_board();
      b->board[5][5] = k.code;
      for (int d : DIRS) {
        int dx, dy;
        dir_delta(d, dx, dy);
        b->board[5 + dx][5 + dy] = 1;
      }
      put_marker(*b, 5, 5);
      // The four arrow codes are taken as the range from CELL_RIGHT to CELL_DOWN.
      bool arrow = k.code >= CELL_RIGHT && k.code <= CELL_DOWN;
      bool expected = arrow ? (k.allowed & bit(dir)) != 0 : true;
      ASSERT_EQ(step(*b, dir), expected);
      EXPECT_EQ(b->board[5][5], expected ? k.left_after : k.code);
    }
  }
  // The start gets its own loop because its allowed mask is 0: it can be left but never entered.
  // Its target here is a 2, so the step succeeds and empties the start.
  for (int dir : DIRS) {
    SCOPED_TRACE(std::string("start left going ") + DIR_NAME[dir]);
    auto b = empty_board();
    b->board[5][5] = CELL_START;
    int dx, dy;
    dir_delta(dir, dx, dy);
    b->board[5 + dx][5 + dy] = 2;
    put_marker(*b, 5, 5);
    ASSERT_TRUE(step(*b, dir));
    EXPECT_EQ(b->board[5][5], CELL_EMPTY);
    // The start is never entered again, not even back the same way.
    int back = dir == DIR_RIGHT ? DIR_LEFT : dir == DIR_LEFT ? DIR_RIGHT : dir == DIR_DOWN ? DIR_UP : DIR_DOWN;
    // The code is put back so that the refusal is shown to come from the code CELL_START itself,
    // not from the cell being empty.
    b->board[5][5] = CELL_START; // even while it still had its code
    EXPECT_FALSE(step(*b, back));
  }
}

// The cells_left sentinel of -7 would change if check_step counted cells before refusing the
// sideways move off the arrow. The same arrow then allows the step right onto the 1 at (6,5).
TEST(Rules, ArrowRefusesSidewaysBeforeLookingAtTheTarget) {
  auto b = empty_board();
  b->board[5][5] = CELL_RIGHT;
  b->board[5][6] = CELL_GOAL; // below: would be counted if the target were looked at
  b->board[6][5] = 1;
  put_marker(*b, 5, 5);
  b->cells_left = -7;
  EXPECT_EQ(check_step(*b, 5, 6, DIR_DOWN, 1), 0);
  EXPECT_EQ(b->cells_left, -7);
  EXPECT_EQ(b->undo_count, 0);
  EXPECT_EQ(check_step(*b, 6, 5, DIR_RIGHT, 0), 1);
}

// With every cell 5, only the board edges can refuse. Indices 10 and -1 are one past either side
// of the ten-cell range.
TEST(Rules, BoardEdgesAreRefused) {
  auto b = empty_board();
  for (int x = 0; x < 10; x++)
    for (int y = 0; y < 10; y++) b->board[x][y] = 5;
  put_marker(*b, 9, 9);
  EXPECT_EQ(check_step(*b, 10, 9, DIR_RIGHT, 1), 0);
  EXPECT_EQ(check_step(*b, 9, 10, DIR_DOWN, 1), 0);
  put_marker(*b, 0, 0);
  EXPECT_EQ(check_step(*b, -1, 0, DIR_LEFT, 1), 0);
  EXPECT_EQ(check_step(*b, 0, -1, DIR_UP, 1), 0);
  EXPECT_EQ(b->undo_count, 0);
  // A check without a direction takes the cell left as empty; undoing its entry changes no cell.
  EXPECT_EQ(check_step(*b, 1, 0, DIR_NONE, 1), 1);
  undo_step(*b);
  EXPECT_EQ(b->board[1][0], 5);
  EXPECT_EQ(b->board[0][0], 5);
}

// Step one leaves the start. At step two the positive cells are the 1 under the marker and the
// goal: two, so the goal is allowed. The probing check with record 0 beforehand must not disturb
// either step.
TEST(Rules, GoalNeedsAllButTwoCellsGone) {
  // Three positive cells: refused. Two: allowed.
  auto b = board_of({"S1G.......", "..........", "..........", "..........", "..........",
                     "..........", "..........", "..........", "..........", ".........."});
  EXPECT_EQ(check_step(*b, 1, 0, DIR_RIGHT, 0), 1);
  ASSERT_TRUE(step(*b, DIR_RIGHT));
  EXPECT_EQ(b->level_done, 0);
  ASSERT_TRUE(step(*b, DIR_RIGHT));
  EXPECT_EQ(b->level_done, 1);
  EXPECT_EQ(b->stuck, 1); // the last step sets both

  auto c = board_of({"S2G.......", ".1........", "..........", "..........", "..........",
                     "..........", "..........", "..........", "..........", ".........."});
  ASSERT_TRUE(step(*c, DIR_RIGHT));
  EXPECT_FALSE(step(*c, DIR_RIGHT)); // 2, G and the 1 below: three cells
  // Even a refused goal step leaves its count in cells_left: the 2, the goal and the 1 below.
  EXPECT_EQ(c->cells_left, 3);
  ASSERT_TRUE(step(*c, DIR_DOWN));
  ASSERT_TRUE(step(*c, DIR_UP)); // the 2 is now 1, the 1 below destroyed
  EXPECT_EQ(c->board[1][1], CELL_EMPTY);
  EXPECT_TRUE(step(*c, DIR_RIGHT));
  EXPECT_EQ(c->level_done, 1);
}

TEST(Rules, GoalEnteredFromACountOfTwoDoesNotFinish) {
  auto b = board_of({"S3G.......", "..........", "..........", "..........", "..........",
                     "..........", "..........", "..........", "..........", ".........."});
  ASSERT_TRUE(step(*b, DIR_RIGHT));
  ASSERT_TRUE(step(*b, DIR_RIGHT)); // the 3 becomes 2: still a positive cell besides the goal
  EXPECT_EQ(b->board[1][0], 2);
  EXPECT_EQ(b->level_done, 0);
  EXPECT_EQ(b->stuck, 0);
  // The goal is left empty like any non-count cell, and leaving it does not finish the level.
  ASSERT_TRUE(step(*b, DIR_LEFT)); // stepping back off destroys the goal
  EXPECT_EQ(b->board[2][0], CELL_EMPTY);
  EXPECT_EQ(b->level_done, 0);
}

// Cells are counted from row 0 at x = 0. Only a board whose single counted cell is the goal sets
// level_done. A lone 1 or teleport 'a' counts 1 but is not done, and an empty board counts 0.
TEST(Rules, CountCellsSetsDoneOnlyForALoneGoal) {
  struct {
    const char* row0;
    int count, done;
  } cases[] = {
      {"G.........", 1, 1},
      {"1.........", 1, 0},
      {"a.........", 1, 0},
      {"G1........", 2, 0},
      {"..........", 0, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.row0);
    auto b = board_of({c.row0, "..........", "..........", "..........", "..........",
                       "..........", "..........", "..........", "..........", ".........."});
    EXPECT_EQ(count_cells(*b), c.count);
    EXPECT_EQ(b->cells_left, c.count);
    EXPECT_EQ(b->level_done, c.done);
  }
  // Never cleared by a later count.
  auto b = empty_board();
  b->level_done = 1;
  b->board[3][3] = 4;
  count_cells(*b);
  EXPECT_EQ(b->level_done, 1);
}

// For each code from 16 to 21, the marker goes from the start at (1,1) onto the teleport at (2,1)
// and must come out at (7,8), where the 1 at (7,9) gives it a way on. The decoy at (0,0) is 17 for
// codes 16 and 19 and 16 otherwise, so it never equals the code under test.
TEST(Rules, TeleportJumpOfEachPair) {
  for (int code = 16; code <= 21; code++) {
    SCOPED_TRACE(code);
    auto b = empty_board();
    b->board[1][1] = CELL_START;
    b->board[2][1] = code;
    b->board[7][8] = teleport_partner(code);
    b->board[7][9] = 1;
    // A teleport of another pair, met first in the scan, must not attract the marker.
    b->board[0][0] = (code == 16 || code == 19) ? 17 : 16;
    put_marker(*b, 1, 1);
    ASSERT_TRUE(step(*b, DIR_RIGHT));
    EXPECT_EQ(marker_cell(*b), std::make_pair(7, 8));
    EXPECT_EQ(b->board[2][1], CELL_EMPTY);
    EXPECT_EQ(b->board[7][8], teleport_partner(code));
    // Leaving the partner empties it, as with any teleport.
    ASSERT_TRUE(step(*b, DIR_DOWN));
    EXPECT_EQ(b->board[7][8], CELL_EMPTY);
  }
}

// The scan runs over x first, then y. So (3,7) is met before (3,8), and both come before (4,2)
// despite its smaller y. The test expects 16's partner to be found among these 19 cells.
TEST(Rules, JumpTakesThePartnerMetFirstColumnByColumn) {
  auto b = empty_board();
  b->board[4][2] = 19;
  b->board[3][7] = 19;
  b->board[3][8] = 19;
  jump_to_partner(*b, 16);
  EXPECT_EQ(marker_cell(*b), std::make_pair(3, 7));
}

// With no 'A' on the board, the marker stays on the teleport at (2,0), which is emptied. The 1
// below keeps stuck clear until the marker steps onto it and has no way on.
TEST(Rules, TeleportWithoutPartnerLeavesTheMarkerWhereItArrived) {
  auto b = board_of({"S1a.......", "..1.......", "..........", "..........", "..........",
                     "..........", "..........", "..........", "..........", ".........."});
  ASSERT_TRUE(step(*b, DIR_RIGHT));
  ASSERT_TRUE(step(*b, DIR_RIGHT));
  EXPECT_EQ(marker_cell(*b), std::make_pair(2, 0));
  EXPECT_EQ(b->board[2][0], CELL_EMPTY);
  EXPECT_EQ(b->stuck, 0); // the 1 below is still there
  ASSERT_TRUE(step(*b, DIR_DOWN));
  EXPECT_EQ(b->stuck, 1);
}

// Every case steps right onto the 1 at (1,0). "arrow only back" is stuck because the right arrow
// below cannot be entered going down. "goal too early" counts three positive cells, so the goal is
// refused, but the 1 below is a way on. In "goal and a far cell" the goal is refused for the same
// count and nothing else is adjacent, so the marker is stuck.
TEST(Rules, StuckAfterAStepWithNoWayOn) {
  struct {
    const char* name;
    std::vector<const char*> rows;
    int dir, stuck;
  } cases[] = {
      {"dead end", {"S1...", ".....", ".....", ".....", ".....", ".....", ".....", ".....", ".....", "....."}, DIR_RIGHT, 1},
      {"way on", {"S11..", ".....", ".....", ".....", ".....", ".....", ".....", ".....", ".....", "....."}, DIR_RIGHT, 0},
      {"arrow only back", {"S1...", ".>...", ".....", ".....", ".....", ".....", ".....", ".....", ".....", "....."}, DIR_RIGHT, 1},
      {"goal too early", {"S1G..", ".1...", ".....", ".....", ".....", ".....", ".....", ".....", ".....", "....."}, DIR_RIGHT, 0},
      {"goal and a far cell", {"S1G..", ".....", ".....", ".....", "....1", ".....", ".....", ".....", ".....", "....."}, DIR_RIGHT, 1},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The five-character rows are padded to ten, as board_of requires.
    std::vector<std::string> padded;
    for (const char* r : c.rows) padded.push_back(std::string(r) + ".....");
    std::vector<const char*> rows;
    for (auto& p : padded) rows.push_back(p.c_str());
    auto b = board_of(rows);
    ASSERT_TRUE(step(*b, c.dir));
    EXPECT_EQ(b->stuck, c.stuck);
    EXPECT_EQ(b->level_done, 0);
  }
}

// An events sink attached through b->events that counts step sounds and records each burst
// position.
struct recorded_events : rules_events {
  int sounds = 0;
  std::vector<std::pair<int, int>> bursts;
  void step_sound() override { sounds++; }
  void burst(int x, int y) override { bursts.push_back({x, y}); }
};

// A cell is 24*scale pixels, so eight frames of 3*scale pixels cross exactly one cell. At scale 2
// that is 8 * 6 = 48. marker_frame rises by 0.25 per frame, reaching 2.0 for a step to the right,
// whose first frame is 0.
TEST(Rules, StepTakesEightFramesOfThreeScaledPixels) {
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    auto b = empty_board();
    b->scale = scale;
    b->origin_x = b->origin_y = 60;
    recorded_events events;
    b->events = &events;
    b->board[3][4] = 2;
    b->board[4][4] = 2;
    put_marker(*b, 3, 4);
    float x0 = b->marker_x;
    ASSERT_EQ(check_step(*b, 4, 4, DIR_RIGHT, 1), 1);
    start_step(*b, DIR_RIGHT);
    // start_step runs the first frame at once.
    std::vector<float> xs{b->marker_x}, frames{b->marker_frame};
    while (b->move_dir != DIR_NONE) {
      EXPECT_EQ(events.sounds, 0);
      advance_step(*b);
      xs.push_back(b->marker_x);
      frames.push_back(b->marker_frame);
    }
    // Eight positions are recorded: one from start_step and seven from advance_step. The sound
    // comes only once the step ends. The burst is at the cell left, (3,4), in pixels without the
    // origin: 144, 192 at scale 2.
    ASSERT_EQ(xs.size(), 8u);
    for (int i = 0; i < 8; i++) {
      EXPECT_FLOAT_EQ(xs[i], x0 + 3.0f * scale * (i + 1));
      EXPECT_FLOAT_EQ(frames[i], 0.25f * (i + 1));
    }
    EXPECT_EQ(b->marker_y, 60 + 4 * 24 * scale);
    EXPECT_EQ(events.sounds, 1);
    ASSERT_EQ(events.bursts.size(), 1u);
    EXPECT_EQ(events.bursts[0], std::make_pair(3 * 24 * scale, 4 * 24 * scale));
  }
}

// The first frame per direction is right 0, left 5, down 10, up 15. start_step discards the
// previous 17.5 and leaves 7 frames to run. Going down, 14.0 advances to 14.25, and the next
// advance, past the last frame, wraps to 10.
TEST(Rules, MarkerFramesStartPerDirectionAndWrapAfterTheLast) {
  const float first[5] = {0, 0, 5, 10, 15};
  for (int dir : DIRS) {
    SCOPED_TRACE(DIR_NAME[dir]);
    auto b = empty_board();
    for (int x = 0; x < 10; x++)
      for (int y = 0; y < 10; y++) b->board[x][y] = 9;
    put_marker(*b, 5, 5);
    b->marker_frame = 17.5f; // whatever the last step ended on
    start_step(*b, dir);
    EXPECT_FLOAT_EQ(b->marker_frame, first[dir] + 0.25f);
    EXPECT_EQ(b->move_frames_left, 7);
    // Exactly on the last frame: still added to; beyond it: back to the first.
    b->marker_frame = first[dir] + 4.0f;
    advance_step(*b);
    EXPECT_FLOAT_EQ(b->marker_frame, first[dir] + 4.25f);
    advance_step(*b);
    EXPECT_FLOAT_EQ(b->marker_frame, first[dir]);
  }
}

struct undo_case {
  const char* name;
  std::vector<const char*> rows;
  std::vector<int> dirs;
};

// The whole board is snapshot before each step. Undoing in reverse must match each snapshot byte
// for byte, marker pixels included. The cases cover a count, an arrow, a jump to the partner 'A'
// at (5,5), and leaving that partner onto the 1 at (6,5).
TEST(Rules, UndoRestoresBoardAndMarkerExactly) {
  const undo_case cases[] = {
      {"count", {"S31.......", "..........", "..........", "..........", "..........", "..........", "..........", "..........", "..........", ".........."}, {DIR_RIGHT, DIR_RIGHT, DIR_LEFT}},
      {"arrow", {"S>1.......", "..........", "..........", "..........", "..........", "..........", "..........", "..........", "..........", ".........."}, {DIR_RIGHT, DIR_RIGHT}},
      {"into teleport", {"S1a.......", "..........", "..........", "..........", "..........", ".....A1...", "..........", "..........", "..........", ".........."}, {DIR_RIGHT, DIR_RIGHT}},
      {"off teleport", {"S1a.......", "..........", "..........", "..........", "..........", ".....A1...", "..........", "..........", "..........", ".........."}, {DIR_RIGHT, DIR_RIGHT, DIR_RIGHT}},
  };
  for (const undo_case& c : cases) {
    SCOPED_TRACE(c.name);
    auto b = board_of(c.rows);
    std::vector<std::unique_ptr<board_state>> before;
    for (int dir : c.dirs) {
      before.push_back(std::make_unique<board_state>(*b));
      ASSERT_TRUE(step(*b, dir));
    }
    ASSERT_EQ(b->undo_count, static_cast<int>(c.dirs.size()));
    for (size_t i = c.dirs.size(); i-- > 0;) {
      undo_step(*b);
      EXPECT_EQ(std::memcmp(b->board, before[i]->board, sizeof b->board), 0) << "after undo " << i;
      EXPECT_EQ(b->marker_x, before[i]->marker_x);
      EXPECT_EQ(b->marker_y, before[i]->marker_y);
    }
    EXPECT_EQ(b->undo_count, 0);
    // Undo on an empty history must leave undo_count at 0 rather than going negative.
    undo_step(*b); // nothing left: no change, no underflow
    EXPECT_EQ(b->undo_count, 0);
  }
}

// check_step does not move the marker, so each of the cap + 4 pushes saves a marker_x equal to its
// index. Undo then returns indices from cap + 3 down to 4: the four oldest entries were dropped.
TEST(Rules, UndoHistoryDropsTheOldestWhenFull) {
  auto b = empty_board();
  for (int x = 0; x < 10; x++)
    for (int y = 0; y < 10; y++) b->board[x][y] = 9;
  const int pushes = UNDO_CAPACITY + 4;
  for (int i = 0; i < pushes; i++) {
    b->marker_x = static_cast<float>(i); // marks each entry
    ASSERT_EQ(check_step(*b, 1, 0, DIR_RIGHT, 1), 1);
  }
  EXPECT_EQ(b->undo_count, UNDO_CAPACITY);
  for (int i = pushes - 1; i >= pushes - UNDO_CAPACITY; i--) {
    ASSERT_GT(b->undo_count, 0);
    undo_step(*b);
    ASSERT_EQ(b->marker_x, static_cast<float>(i));
  }
  EXPECT_EQ(b->undo_count, 0);
}

// Level 3 is index 2 in cells[level][x][y]. The starts at x = 6 and x = 4 are met column by
// column, so the later one, (6,1), wins, and both keep CELL_START on the board. Level 1 is empty,
// so it clears the board but leaves the marker. Levels 0 and 81 are ignored, leaving the 7.
TEST(Rules, LoadLevelPlacesTheMarkerOnTheLastStartByColumns) {
  auto store = std::make_unique<level_store>();
  store->cells[2][6][1] = CELL_START;
  store->cells[2][4][8] = CELL_START;
  store->cells[2][9][9] = CELL_GOAL;
  auto b = empty_board();
  b->scale = 2;
  b->origin_x = 60;
  load_level(*b, *store, 3);
  EXPECT_EQ(marker_cell(*b), std::make_pair(6, 1));
  EXPECT_EQ(b->board[9][9], CELL_GOAL);
  EXPECT_EQ(b->board[4][8], CELL_START);
  // No start: the marker keeps its place. A level out of range changes nothing.
  load_level(*b, *store, 1);
  EXPECT_EQ(marker_cell(*b), std::make_pair(6, 1));
  EXPECT_EQ(b->board[9][9], CELL_EMPTY);
  b->board[0][0] = 7;
  load_level(*b, *store, 0);
  load_level(*b, *store, 81);
  EXPECT_EQ(b->board[0][0], 7);
}

// At scale 2 a cell is 48 pixels. The x offset (251.5 - 60) / 48 = 3.99 truncates to 3. Cell (2,5)
// maps back to 60 + 96 and 60 + 240.
TEST(Rules, CellOfMarkerTruncatesAfterAFloatDivision) {
  auto b = empty_board();
  b->scale = 2;
  b->origin_x = b->origin_y = 60;
  b->marker_x = 60 + 48 * 3 + 47.5f;
  b->marker_y = 60 + 48 * 9;
  EXPECT_EQ(marker_cell(*b), std::make_pair(3, 9));
  float px, py;
  cell_pixel(*b, 2, 5, px, py);
  EXPECT_EQ(px, 60 + 96);
  EXPECT_EQ(py, 60 + 240);
}

TEST(Rules, ResetClearsTheStepState) {
  auto b = empty_board();
  b->move_dir = DIR_UP;
  b->move_frames_left = 3;
  b->marker_frame = 12.5f;
  b->level_done = b->stuck = 1;
  b->undo_count = 40;
  reset_level_state(*b);
  EXPECT_EQ(b->move_dir, DIR_NONE);
  EXPECT_EQ(b->move_frames_left, 0);
  EXPECT_EQ(b->marker_frame, 0.0f);
  EXPECT_EQ(b->level_done + b->stuck + b->undo_count, 0);
}

// level.txt fixtures are written into a fresh folder under the system's temp dir.
class LevelFile : public ::testing::Test {
protected:
  // The folder name joins the process id and the test name, so concurrent runs and tests never
  // share a folder. TearDown deletes it.
  std::filesystem::path dir;
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("kelvaro_rules_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string write(const std::string& bytes) {
    std::string path = (dir / "level.txt").string();
    // Every fixture is written as level.txt in binary mode, so bytes 10 and 13 reach the reader
    // untranslated.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
};

// The byte offset is level*100 + row*10 + column, while cells is indexed [level][column][row]. So
// offset 627 = 600 + 20 + 7 is level 7, row 2, column 7, read into cells[6][7][2].
TEST_F(LevelFile, ByteOrderIsLevelRowColumn) {
  std::string bytes(8000, '\0');
  bytes[0] = 14;   // level 1, column 0, row 0
  bytes[10] = 10;  // level 1, column 0, row 1: a line feed is a right arrow
  bytes[13] = 13;  // level 1, column 3, row 1: a carriage return is a down arrow
  bytes[7999] = 15;
  bytes[100 * 6 + 10 * 2 + 7] = 21; // level 7, column 7, row 2
  auto store = std::make_unique<level_store>();
  std::string warnings;
  ASSERT_TRUE(read_level_set(write(bytes), *store, &warnings));
  EXPECT_EQ(warnings, "");
  EXPECT_EQ(store->cells[0][0][0], CELL_START);
  EXPECT_EQ(store->cells[0][0][1], CELL_RIGHT);
  EXPECT_EQ(store->cells[0][3][1], CELL_DOWN);
  EXPECT_EQ(store->cells[6][7][2], 21);
  EXPECT_EQ(store->cells[79][9][9], CELL_GOAL);
}

// 650 bytes are six whole levels plus 50 bytes of level 7. Those 50 are still stored (byte 649 is
// row 4, column 9 of level 7), but count stays 6, and stale cells of later levels are cleared.
TEST_F(LevelFile, ShortFileEndsTheSetAfterItsLastWholeLevel) {
  std::string bytes(650, '\1');
  auto store = std::make_unique<level_store>();
  store->cells[50][5][5] = 9; // left over from before: must not survive
  std::string warnings;
  ASSERT_TRUE(read_level_set(write(bytes), *store, &warnings));
  EXPECT_EQ(store->cells[6][9][4], 1);  // byte 649
  EXPECT_EQ(store->cells[6][0][5], 0);  // byte 650
  EXPECT_EQ(store->cells[50][5][5], 0);
  EXPECT_EQ(warnings, "level.txt: only 650 of 8000 bytes, the set ends after level 6\n");
  EXPECT_EQ(store->count, 6);
  EXPECT_EQ(last_level(*store), 6);
  // A whole set, a longer file, and files without one whole level (left as the design has them:
  // every level empty).
  struct count_case { size_t bytes; int count, last; };
  // Bytes past 8000 are ignored. When not even one whole level is present, count is 0 and
  // last_level falls back to 80.
  for (count_case c : {count_case{8000, 80, 80}, count_case{9000, 80, 80}, count_case{100, 1, 1},
                       count_case{99, 0, 80}, count_case{0, 0, 80}}) {
    ASSERT_TRUE(read_level_set(write(std::string(c.bytes, '\1')), *store, nullptr));
    EXPECT_EQ(store->count, c.count) << c.bytes;
    EXPECT_EQ(last_level(*store), c.last) << c.bytes;
  }
}

// Offset 603 is level 7, row 0, column 3. Codes 22, 255 and 200 all read as empty. Level 7 holds
// two of them but gets one warning line, so warnings come per level, not per cell.
TEST_F(LevelFile, CodesAboveTheLastTeleportReadAsEmpty) {
  std::string bytes(8000, '\5');
  bytes[6 * 100 + 3] = 22;
  bytes[6 * 100 + 4] = static_cast<char>(255);
  bytes[79 * 100] = static_cast<char>(200);
  auto store = std::make_unique<level_store>();
  std::string warnings;
  ASSERT_TRUE(read_level_set(write(bytes), *store, &warnings));
  EXPECT_EQ(store->cells[6][3][0], CELL_EMPTY);
  EXPECT_EQ(store->cells[6][4][0], CELL_EMPTY);
  EXPECT_EQ(store->cells[6][5][0], 5);
  EXPECT_EQ(store->cells[79][0][0], CELL_EMPTY);
  EXPECT_EQ(warnings,
            "level.txt: level 7 has cell codes above 21, read as empty\n"
            "level.txt: level 80 has cell codes above 21, read as empty\n");
  EXPECT_TRUE(read_level_set(write(bytes), *store, nullptr)); // warnings are optional
}

// A missing file is silent; a folder or a FIFO in its place is one line (and no wait for a
// writer that never comes). Every level is empty.
TEST_F(LevelFile, MissingFileOrAnythingButAFileLeavesEveryLevelEmpty) {
  // The missing file returns false and clears the preloaded 14 without a warning. Warnings
  // accumulate across calls. The folder and the FIFO each add one line, naming only the file name.
  auto store = std::make_unique<level_store>();
  store->cells[0][0][0] = 14;
  std::string warnings;
  EXPECT_FALSE(read_level_set((dir / "nothing.txt").string(), *store, &warnings));
  EXPECT_EQ(store->cells[0][0][0], 0);
  EXPECT_EQ(warnings, "");
  EXPECT_FALSE(read_level_set(dir.string(), *store, &warnings));
  const std::string fifo = (dir / "fifo.txt").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  EXPECT_FALSE(read_level_set(fifo, *store, &warnings));
  EXPECT_EQ(warnings, "Couldn't read " + dir.filename().string() + " (not a regular file): every level is empty\n"
                      "Couldn't read fifo.txt (not a regular file): every level is empty\n");
}

// The rules are shared with tools that have no media layer: no file of src/game/rules may
// include an SDL, drawing or sound header.
TEST(Rules, RulesFolderIncludesNoMediaHeaders) {
  namespace fs = std::filesystem;
  // The check assumes KELVARO_SOURCE_DIR is defined when the test is compiled. It looks only at
  // files directly in the folder.
  fs::path folder = fs::path(KELVARO_SOURCE_DIR) / "src" / "game" / "rules";
  ASSERT_TRUE(fs::is_directory(folder));
  int files = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::ifstream in(entry.path());
    std::string line;
    files++;
    while (std::getline(in, line)) {
      size_t hash = line.find_first_not_of(" \t");
      // Only lines whose first non-blank character is # and that contain "include" are checked,
      // and a banned word anywhere on such a line fails the test.
      if (hash == std::string::npos || line[hash] != '#') continue;
      if (line.find("include", hash) == std::string::npos) continue;
      for (const char* banned : {"SDL", "gfx/", "audio/", "text/", "display", "sprite", "sound"})
        EXPECT_EQ(line.find(banned), std::string::npos)
            << entry.path().filename() << ": " << line;
    }
  }
  // At least one file has to be seen, so a folder that yields nothing cannot pass silently.
  EXPECT_GT(files, 0);
}

} // namespace
