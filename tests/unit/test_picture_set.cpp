// A level's background and tile sheet at a level start: kept while the group of levels is the
// same, and otherwise decoded over the frames of the title, in place before the backdrop comes in,
// with the pixels of loading them whole; with the fade effects off as well.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <string>

#include "core/globals.h"
#include "core/settings.h"
#include "driver.h"
#include "game/picture_set.h"
#include "game/play.h"
#include "gfx/sprite.h"
#include "gfx_fixtures.h"

namespace {

bool same_pixels(SDL_Surface* a, SDL_Surface* b) {
  if (!a || !b || a->w != b->w || a->h != b->h) return false;
  for (int y = 0; y < a->h; y++)
    for (int x = 0; x < a->w; x++)
      if (gfx_test::pixel_of(a, x, y) != gfx_test::pixel_of(b, x, y)) return false;
  return true;
}

// The picture `name` of the folder's set, loaded whole as a sprite loads it.
bool holds_picture(const sprite& s, const std::string& folder, const char* name) {
  sprite whole;
  return whole.Load((folder + "/media/").c_str(), name, 0, 0) == 0 && same_pixels(s.surface, whole.surface);
}

void play_to_the_game(kelvaro_test::game_driver& d) {
  d.run_until([] { return phase == "faza2"; }, 60);
  d.key_press(SDLK_SPACE);
  d.run_until([] { return phase == "faza6"; }, 100);
}

TEST(PictureSet, KeptWithinAGroupAndDecodedOverTheTitleWhenItChanges) {
  for (const char* fades : {"5 8 0 0 1", "5 8 0 1 1"}) {
    kelvaro_test::game_folder folder(kelvaro_test::media_set("console"));
    folder.write("opt.tll", fades);
    kelvaro_test::game_driver d;
    ASSERT_EQ(d.start(folder.path()), 0);
    current_level = 1;
    start_level();
    play_to_the_game(d);
    EXPECT_TRUE(holds_picture(pic_back, folder.path(), "1.jpg")) << fades;
    EXPECT_TRUE(holds_picture(pic_cells, folder.path(), "klocki.jpg")) << fades;
    SDL_Surface* back = pic_back.surface;
    SDL_Surface* cells = pic_cells.surface;

    // The same group: nothing is loaded again.
    current_level = 2;
    start_level();
    EXPECT_FALSE(picture_set_pending());
    EXPECT_EQ(pic_back.surface, back);
    EXPECT_EQ(pic_cells.surface, cells);
    EXPECT_EQ(pic_cells.frame_w, 24.0f * scale);

    // The next group: the old pictures stay until the new ones are decoded, during the title.
    current_level = 11;
    start_level();
    EXPECT_TRUE(picture_set_pending()) << fades;
    EXPECT_EQ(pic_back.surface, back);
    d.step();
    EXPECT_EQ(pic_back.surface, back) << "one frame decodes only a share";
    play_to_the_game(d);
    EXPECT_FALSE(picture_set_pending());
    EXPECT_TRUE(holds_picture(pic_back, folder.path(), "2.jpg")) << fades;
    EXPECT_TRUE(holds_picture(pic_cells, folder.path(), "klocki2.jpg")) << fades;
    EXPECT_EQ(pic_cells.frame_w, 24.0f * scale);
    EXPECT_EQ(pic_cells.frame_h, 24.0f * scale);
    d.stop();
  }
}

TEST(PictureSet, DecodedWhileTheTitleZoomsIn) {
  kelvaro_test::game_folder folder(kelvaro_test::media_set("console"));
  folder.write("opt.tll", "5 8 0 0 1");
  kelvaro_test::game_driver d;
  ASSERT_EQ(d.start(folder.path()), 0);
  current_level = 71;
  start_level();
  ASSERT_TRUE(picture_set_pending());
  int frames = 0;
  while (picture_set_pending() && phase == "faza1" && frames < 40) {
    d.step();
    frames++;
  }
  EXPECT_FALSE(picture_set_pending()) << "still decoding when the title stood, after " << frames << " frames in " << phase;
  EXPECT_GT(frames, 4) << "spread over several frames";
  EXPECT_TRUE(holds_picture(pic_back, folder.path(), "8.jpg"));
  d.stop();
}

} // namespace
