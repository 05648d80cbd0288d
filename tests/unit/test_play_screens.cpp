// The play screen on each shipped media set: every picture it loads is there, and a level goes
// from its title through the fades to play, a step with its burst, the question and the "bad"
// screen. With KELVARO_SCREENS set, each phase is saved there as a PNG to be looked at.
#include "test_play_fixture.h"

#include <filesystem>

#include "game/board_draw.h"

using namespace play_fixture;

namespace {

// Every kind of cell once, a walk for the marker, and the goal.
std::vector<std::string> showcase_level() {
  return {"S3>9v.....", "2....a....", "1<^..A..b.", ".........B", "..c.C.....",
          "..........", "..........", "..........", "..........", "8765432..G"};
}

bool picture_errors(const std::string& text) {
  return text.find(".jpg") != std::string::npos || text.find(".bmp") != std::string::npos ||
         text.find("verdana") != std::string::npos || text.find("bravo") != std::string::npos;
}

class PlayScreens : public ::testing::TestWithParam<const char*> {};

TEST_P(PlayScreens, LevelRunsThroughEveryPhaseWithTheShippedPictures) {
  const std::string name = GetParam();
  const std::string source = kelvaro_test::media_set(name);
  if (!std::filesystem::exists(source + "/config.tll")) GTEST_SKIP() << "no media set " << name;
  pic_game.x = pic_game.y = pic_back.x = pic_back.y = 0;
  game_folder folder(source);
  folder.write("level.txt", level_file({{1, showcase_level()}, {2, open_level()}}));
  folder.write("opt.tll", "5 8 0 0 1");
  game_driver d;
  kelvaro_test::stderr_capture err;
  ASSERT_EQ(d.start(folder.path()), 0);
  // Every group's background and tile sheet is in the set.
  for (int level = 1; level <= 80; level += 10) load_picture_set(level);
  current_level = 1;
  start_level();
  auto shot = [&](const char* what) { keep_screen(d, name + "-" + what); };

  d.step(10);
  shot("1-title-zoom");
  ASSERT_TRUE(d.run_until([] { return phase == "faza2"; }, 30));
  d.step();
  shot("2-title");
  uint32_t title = d.screen_checksum();
  d.key_press(SDLK_SPACE);
  ASSERT_TRUE(d.run_until([] { return phase == "faza4"; }, 10));
  d.step(10);
  shot("3-backdrop-zoom");
  ASSERT_TRUE(d.run_until([] { return phase == "faza5"; }, 30));
  d.step(10);
  shot("4-board-fade");
  ASSERT_TRUE(d.run_until([] { return phase == "faza6"; }, 30));
  d.step();
  shot("5-play");
  uint32_t board = d.screen_checksum();
  EXPECT_NE(board, title);

  d.key_press(SDLK_RIGHT); // onto the 3, leaving the start cell in a burst
  d.step(8);
  d.key_press(SDLK_RIGHT); // onto the arrow
  d.step(4);
  shot("6-step-and-burst");
  EXPECT_NE(d.screen_checksum(), board);
  ASSERT_TRUE(d.run_until([] { return game.move_dir == DIR_NONE; }, 10));
  EXPECT_EQ(game.board[1][0], 2);

  d.key_press(SDLK_r);
  d.step(2);
  ASSERT_EQ(phase, "pytanie_are_you_sure_restart");
  shot("7-question");
  d.key_press(SDLK_RIGHT);
  d.step(2);
  shot("8-question-no");
  d.key_press(SDLK_RETURN);
  d.step(2);
  EXPECT_EQ(phase, "faza6");

  // Right along the arrow onto the 9: the arrow is gone behind it, the down arrow ahead cannot
  // be entered from the side and nothing lies below. Stuck.
  d.key_press(SDLK_RIGHT);
  ASSERT_TRUE(d.run_until([] { return state == "bad"; }, 30));
  d.step(3);
  shot("9-bad-fade");
  d.step(6);
  shot("10-bad");
  EXPECT_EQ(phase, "faza2");

  std::string text = err.text();
  EXPECT_FALSE(picture_errors(text)) << text;
}

INSTANTIATE_TEST_SUITE_P(Sets, PlayScreens,
                         ::testing::Values("desktop", "console", "portrait", "wide"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                           return std::string(param.param);
                         });

} // namespace
