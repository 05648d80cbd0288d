// The display: drawing switch, back-buffer copies with clipping, and the re-open after a
// full-screen change.
#include <gtest/gtest.h>

#include "core/globals.h"
#include "core/settings.h"
#include "driver.h"
#include "gfx/display.h"

using kelvaro_test::stderr_capture;

namespace {
Uint32 rgb(SDL_Surface* s, int r, int g, int b) { return SDL_MapRGB(s->format, r, g, b); }
void fill(SDL_Surface* s, int r, int g, int b) { SDL_FillRect(s, nullptr, rgb(s, r, g, b)); }
uint32_t at(SDL_Surface* s, int x, int y) {
  Uint16 v = static_cast<Uint16*>(s->pixels)[y * s->pitch / 2 + x];
  Uint8 r, g, b;
  SDL_GetRGB(v, s->format, &r, &g, &b);
  return (r << 16) | (g << 8) | b;
}

struct DisplayTest : ::testing::Test {
  void SetUp() override {
    display_open("Kelvaro", 64, 48, 0);
    ASSERT_NE(screen, nullptr);
  }
  void TearDown() override { display_close(); }
};
} // namespace

// A display that cannot be had (here: an X display that is not there) ends the game with status
// 0 and the media layer's reason, as a video mode that cannot be set does: no crash.
TEST(DisplayDeathTest, NoVideoAtAllEndsTheGameWithItsReason) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("DISPLAY", "/nowhere:9", 1);
        display_open("Kelvaro", 64, 48, 0);
      },
      ::testing::ExitedWithCode(0), "Couldn't initialize SDL_VIDEO: .*\n(.*\n)*Couldn't set 64x48x16 video mode");
}

TEST_F(DisplayTest, OpensSixteenBitsWithThreeBuffersOfTheScreenSize) {
  EXPECT_EQ(screen->format->BitsPerPixel, 16);
  EXPECT_EQ(screen_width(), 64);
  EXPECT_EQ(screen_height(), 48);
  for (SDL_Surface* b : screen2) {
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->w, 64);
    EXPECT_EQ(b->h, 48);
    EXPECT_EQ(b->format->BitsPerPixel, 16);
  }
  char* caption = nullptr;
  SDL_WM_GetCaption(&caption, nullptr);
  EXPECT_STREQ(caption, "Kelvaro");
}

TEST_F(DisplayTest, NothingIsCopiedOrFlippedBeforeDrawingIsOn) {
  fill(screen, 255, 0, 0);
  fill(screen2[0], 0, 0, 255);
  stderr_capture err;
  screen_screen2(0);
  flip();
  EXPECT_EQ(at(screen2[0], 1, 1), 0x0000ffu);
  EXPECT_EQ(err.text(), "");
}

TEST_F(DisplayTest, CopiesWithPositionsAndRectangles) {
  set_drawing(1);
  fill(screen2[1], 0, 255, 0);
  struct Case {
    const char* name;
    int pos_x, pos_y, x, y, w, h; // w < 0: the three-argument copy
    int probe_x, probe_y;
    uint32_t expected;
  };
  const Case cases[] = {
      {"negative position copies the part on screen", -10, -10, 0, 0, -1, 0, 0, 0, 0x00ff00},
      {"right of a partly off-screen copy stays", 60, 0, 0, 0, -1, 0, 59, 0, 0x000000},
      {"right of a partly off-screen copy lands", 60, 0, 0, 0, -1, 0, 63, 0, 0x00ff00},
      {"zero width copies nothing", 0, 0, 0, 0, 0, 10, 0, 0, 0x000000},
      {"zero height copies nothing", 0, 0, 0, 0, 10, 0, 0, 0, 0x000000},
      {"rectangle lands at its target", 5, 6, 0, 0, 2, 2, 6, 7, 0x00ff00},
      {"rectangle stops at its size", 5, 6, 0, 0, 2, 2, 7, 8, 0x000000},
  };
  for (const Case& c : cases) {
    fill(screen, 0, 0, 0);
    if (c.w < 0)
      screen2_screen(1, c.pos_x, c.pos_y);
    else
      screen2_screen(1, c.pos_x, c.pos_y, c.x, c.y, c.w, c.h);
    EXPECT_EQ(at(screen, c.probe_x, c.probe_y), c.expected) << c.name;
  }
}

TEST_F(DisplayTest, RoundTripThroughABackBuffer) {
  set_drawing(1);
  fill(screen, 10, 200, 30);
  screen_screen2(2);
  fill(screen, 0, 0, 0);
  screen2_screen(2);
  EXPECT_EQ(at(screen, 63, 47), at(screen2[2], 63, 47));
  EXPECT_NE(at(screen, 63, 47), 0u);
}

TEST_F(DisplayTest, FullScreenToggleReopensTheDisplayAndSuspends) {
  set_drawing(1);
  kelvaro_test::game_folder folder;
  save_path = folder.media();
  SDL_Surface* before[3] = {screen2[0], screen2[1], screen2[2]};
  fullscreen = 1;
  fullscreen_changed = 1;
  suspended = 0;
  save_options(1);
  EXPECT_EQ(fullscreen_changed, 0);
  EXPECT_EQ(suspended, 1);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->w, 64);
  EXPECT_EQ(screen->h, 48);
  for (int i = 0; i < 3; i++) EXPECT_EQ(screen2[i], before[i]); // the buffers are kept
  EXPECT_EQ(folder.read("opt.tll"), options_text());
}
