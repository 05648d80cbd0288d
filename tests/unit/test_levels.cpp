// The shipped level set played through the rules engine: every level is read without a
// warning and the solver's solution, walked frame by frame as the play screen walks it, ends
// exactly on the finished level.
#include "game/rules/level_text.h"
#include "game/rules/rules.h"
#include "game/rules/solver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct counted_events : rules_events {
  int sounds = 0, bursts = 0;
  void step_sound() override { sounds++; }
  void burst(int, int) override { bursts++; }
};

TEST(Levels, EverySolutionPlaysThroughTheRulesEngine) {
  auto store = std::make_unique<level_store>();
  std::string warnings;
  ASSERT_TRUE(read_level_set(std::string(KELVARO_SOURCE_DIR) + "/media/level.txt", *store, &warnings));
  EXPECT_EQ(warnings, "");
  for (int level = 1; level <= LEVEL_COUNT; level++) {
    SCOPED_TRACE("level " + std::to_string(level) + "\n" + level_rows(store->cells[level - 1]));
    fast_board start;
    ASSERT_TRUE(fast_from_level(start, store->cells[level - 1]));
    solve_result r = solve(start);
    ASSERT_EQ(r.outcome, SOLVE_SOLVED);

    auto b = std::make_unique<board_state>();
    counted_events events;
    b->events = &events;
    load_level(*b, *store, level);
    reset_level_state(*b);
    int frames = 0;
    for (size_t i = 0; i < r.moves.size(); i++) {
      ASSERT_EQ(b->level_done, 0) << "finished early, at step " << i;
      ASSERT_EQ(b->stuck, 0) << "stuck at step " << i;
      int dir = letter_dir(r.moves[i]), x, y, dx, dy;
      cell_of_marker(*b, x, y);
      dir_delta(dir, dx, dy);
      ASSERT_EQ(check_step(*b, x + dx, y + dy, dir, 1), 1) << "step " << i << " refused";
      start_step(*b, dir);
      frames++;
      while (b->move_dir != DIR_NONE && frames < 100000) {
        advance_step(*b);
        frames++;
      }
    }
    EXPECT_EQ(b->level_done, 1);
    EXPECT_EQ(events.sounds, static_cast<int>(r.moves.size()));
    EXPECT_EQ(frames, 8 * static_cast<int>(r.moves.size()));
    EXPECT_LE(b->undo_count, UNDO_CAPACITY);
  }
}

} // namespace
