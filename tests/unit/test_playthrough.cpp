// The whole game won through real input: "New game" chosen in the menu by keys, all 80 levels
// played with the solver's moves sent as key events, the ending watched, the menu live again.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/globals.h"
#include "core/settings.h"
#include "driver.h"
#include "game/game_state.h"
#include "game/rules/solver.h"

using kelvaro_test::game_driver;
using kelvaro_test::game_folder;

namespace {
int key_for(char move) {
  switch (move) {
  case 'R': return SDLK_RIGHT;
  case 'L': return SDLK_LEFT;
  case 'D': return SDLK_DOWN;
  default: return SDLK_UP;
  }
}

bool idle() { return state == "gra" && phase == "faza6" && game.move_dir == DIR_NONE; }

// One frame budget per wait: generous, but a game that hangs fails instead of running forever.
const int patience = 2000;

void play_through(const std::string& media, const char* options) {
  game_folder folder(media);
  if (options) folder.write("opt.tll", options);
  game_driver driver;
  ASSERT_EQ(driver.start(folder.path(), 11), 0);
  ASSERT_TRUE(driver.run_until([] { return state == "intro" && phase == "faza5"; }, patience));
  driver.key_press(SDLK_RETURN); // "New game": level 1, no saved game, so no question
  for (int level = 1; level <= 80; level++) {
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_TRUE(driver.run_until([] { return state == "gra" && phase == "faza2"; }, patience));
    ASSERT_EQ(current_level, level);
    driver.key_press(SDLK_SPACE); // any key cuts the title short
    ASSERT_TRUE(driver.run_until([] { return phase == "faza6"; }, patience));
    fast_board start;
    ASSERT_TRUE(fast_from_level(start, levels.cells[level - 1]));
    solve_result solution = solve(start);
    ASSERT_EQ(solution.outcome, SOLVE_SOLVED);
    for (size_t i = 0; i < solution.moves.size(); i++) {
      ASSERT_TRUE(driver.run_until([] { return idle(); }, patience)) << "move " << i;
      driver.key_press(key_for(solution.moves[i]));
      driver.step(); // the key goes down and the step starts in this frame
      ASSERT_NE(game.move_dir, DIR_NONE) << "move " << i << " " << solution.moves[i];
    }
    if (level < 80) {
      ASSERT_TRUE(driver.run_until([&] { return current_level == level + 1; }, patience));
      EXPECT_EQ(folder.read("cont.tll"), std::to_string(level + 1));
    }
  }
  // The ending's phases in order, then the menu, live.
  ASSERT_TRUE(driver.run_until([] { return state == "koniecgry"; }, patience));
  EXPECT_EQ(folder.read("cont.tll"), "80");
  std::vector<std::string> seen;
  while (state == "koniecgry" && driver.frame() < 1000000) {
    if (seen.empty() || seen.back() != phase) seen.push_back(phase);
    driver.step();
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"faza1", "faza2", "faza3", "faza4", "faza5", "faza6",
                                            "faza7", "faza8", "faza9", "faza10"}));
  ASSERT_TRUE(driver.run_until([] { return state == "intro" && phase == "faza5"; }, patience));
  driver.key_press(SDLK_DOWN); // the menu answers
  driver.step(3);
  EXPECT_EQ(selection, 1);
}
} // namespace

TEST(Playthrough, DesktopWithTransitions) { play_through(kelvaro_test::media_set("desktop"), nullptr); }

TEST(Playthrough, DesktopWithoutFades) {
  play_through(kelvaro_test::media_set("desktop"), "5 8 0 1 1");
}

TEST(Playthrough, Console) { play_through(kelvaro_test::media_set("console"), nullptr); }
