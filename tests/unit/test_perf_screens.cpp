// The game's own screens on the shipped console set, rendered with the fast drawing paths off and
// on: the menu's opening, the options, how to play, the credits, a level's title zoom, backdrop
// zoom, board fade and first steps, and the ending must show the same screen in every frame; and
// levels whose backdrop is smaller than its place (much smaller, or narrower than the cells the
// marker empties), which leaves the last frames showing there.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <string>
#include <vector>

#include "core/globals.h"
#include "driver.h"
#include "game/play.h"
#include "gfx/display.h"
#include "gfx/fast_blit.h"
#include "gfx_fixtures.h"
#include "screens/screens.h"

namespace {

// The screen after every frame of the menu's opening, the options, how to play, the credits, a
// level's title zoom, backdrop zoom, board fade and first steps, and the ending.
// backdrop_w x backdrop_h: the first group's backdrop replaced by a picture of that size (0: the
// shipped one, which fills the board's 240 x 240).
std::vector<uint32_t> play_through(bool fast, int backdrop_w, int backdrop_h) {
  fast_blits = fast;
  kelvaro_test::game_folder folder(kelvaro_test::media_set("console"));
  if (backdrop_w > 0) {
    folder.write("gfx.def", "end\n"); // an empty pack: every picture from its own file
    const std::string made = folder.path() + "/small.bmp";
    gfx_test::save_bmp24(made, backdrop_w, backdrop_h,
                         [](int x, int y) { return static_cast<uint32_t>((x * 2 & 0xff) << 16 | (y * 3 & 0xff) << 8 | 0x40); });
    folder.write("1.jpg", gfx_test::read_file(made));
  }
  folder.write("opt.tll", "5 8 0 0 1");
  std::string level(100, '\x09');
  level[0] = 14;
  level[99] = 15;
  // Count-1 cells along the top row: walking right empties them, bursts and all, and the board
  // shows what is under them.
  for (size_t x = 1; x < 10; x++) level[x] = 1;
  std::string levels;
  for (int i = 0; i < 80; i++) levels += level;
  folder.write("level.txt", levels);
  kelvaro_test::game_driver d;
  std::vector<uint32_t> sums;
  if (d.start(folder.path(), 3) != 0) return sums;
  auto frames = [&](int n) {
    for (int i = 0; i < n; i++) {
      d.step();
      sums.push_back(gfx_test::raw_checksum(screen));
    }
  };
  frames(40);
  enter_options();
  frames(40);
  enter_howtoplay();
  frames(30);
  enter_credits();
  frames(20);
  current_level = 1;
  start_level();
  frames(25);
  d.key_press(SDLK_SPACE);
  frames(50);
  d.key_down(SDLK_RIGHT);
  frames(30);
  current_level = 80;
  enter_ending();
  frames(40);
  d.stop();
  fast_blits = true;
  return sums;
}

TEST(FastPathsInTheGame, ShippedScreensLookTheSameWithTheFastPathsOffAndOn) {
  struct Case { int w, h; };
  for (Case c : {Case{0, 0}, Case{30, 20}, Case{90, 240}}) {
    const std::vector<uint32_t> media_layer = play_through(false, c.w, c.h);
    const std::vector<uint32_t> fast = play_through(true, c.w, c.h);
    ASSERT_EQ(media_layer.size(), 275u);
    for (size_t i = 0; i < media_layer.size(); i++)
      ASSERT_EQ(media_layer[i], fast[i]) << "frame " << i << ", backdrop " << c.w << " x " << c.h;
  }
}

} // namespace
