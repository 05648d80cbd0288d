// Transitions: pixel probes of the display after chosen steps of every type, the step counts,
// the eight directions, and settings that would otherwise divide by zero or run forever.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <cmath>
#include <functional>
#include <string>

#include "gfx/display.h"
#include "gfx/fade.h"
#include "gfx/fast_blit.h"
#include "gfx_fixtures.h"

using gfx_test::display_value;
using gfx_test::pixel_of;
using gfx_test::screen_pixel;

namespace {

const int W = 320, H = 240;
const uint32_t old_rgb = 0x0000f8;
const uint32_t new_rgb = 0xf8fc00;
const uint32_t red = 0xf80000, green = 0x00fc00;

using picture = std::function<uint32_t(int x, int y)>; // 0xRRGGBB for each pixel
picture plain(uint32_t rgb) {
  return [rgb](int, int) { return rgb; };
}

// What the display should hold at (x, y): a value in the display's format.
using expectation = std::function<uint32_t(int x, int y)>;

class FadeTest : public ::testing::Test {
protected:
  fade f;

  void SetUp() override {
    gfx_test::open_test_display();
    ASSERT_EQ(screen_width(), W);
    ASSERT_EQ(screen_height(), H);
    for (SDL_Surface* b : {screen2[0], screen2[1]}) SDL_SetAlpha(b, 0, 255);
  }

  static void draw(SDL_Surface* s, const picture& p) {
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; y++)
      for (int x = 0; x < s->w; x++) put_pixel(x, y, display_value(p(x, y)), s);
    SDL_UnlockSurface(s);
  }

  // The caller's side of a transition: the old picture on the display and in buffer 0, the new
  // one in buffer 1.
  void prepare(const picture& old_pic, const picture& new_pic) {
    draw(screen2[0], old_pic);
    draw(screen2[1], new_pic);
    screen2_screen(0);
  }
  void prepare() { prepare(plain(old_rgb), plain(new_rgb)); }

  static uint32_t old_at(int x, int y) { return pixel_of(screen2[0], x, y); }
  static uint32_t new_at(int x, int y) { return pixel_of(screen2[1], x, y); }

  // The number of display pixels that differ from the expectation; the first is reported.
  static int mismatches(const expectation& expected) {
    int count = 0;
    for (int y = 0; y < H; y++)
      for (int x = 0; x < W; x++)
        if (screen_pixel(x, y) != expected(x, y)) {
          if (count == 0)
            ADD_FAILURE() << "first mismatch at (" << x << ", " << y << "): 0x" << std::hex << screen_pixel(x, y)
                          << " instead of 0x" << expected(x, y);
          count++;
        }
    return count;
  }
  static bool shows_new_picture() { return mismatches(new_at) == 0; }

  void run(int calls) {
    for (int i = 0; i < calls; i++) f.maluj();
  }
};

TEST_F(FadeTest, CrossFadeOpacityRisesToOpaqueAndEndsAfterFramesPlusOneCalls) {
  prepare();
  f.type = 1;
  f.frames = 20;
  f.start();
  const int opacity[22] = {0,   12,  25,  38,  51,  63,  76,  89,  102, 114, 127,
                           140, 153, 165, 178, 191, 204, 216, 229, 242, 255, 255};
  for (int n = 1; n <= 21; n++) {
    SCOPED_TRACE(n);
    EXPECT_EQ(f.finished, 0);
    f.maluj();
    EXPECT_EQ(screen2[1]->format->alpha, opacity[n]);
    EXPECT_EQ(f.finished, n == 21 ? 1 : 0);
    if (n == 1) {
      EXPECT_NE(screen_pixel(10, 10), display_value(old_rgb));
      EXPECT_NE(screen_pixel(10, 10), display_value(new_rgb));
    }
  }
  EXPECT_TRUE(shows_new_picture());
  // Once finished, nothing more is painted.
  gfx_test::fill(screen, red);
  f.maluj();
  EXPECT_EQ(f.finished, 1);
  EXPECT_EQ(screen_pixel(5, 5), display_value(red));
}

TEST_F(FadeTest, SlideAndFadeFromTheTopLeftReachesTheCornerAtTheLastFrame) {
  prepare();
  f.type = 2;
  f.direction = 8;
  f.frames = 10;
  f.distance_1 = 50;
  f.distance_2 = 50;
  f.start();
  for (int n = 1; n <= 11; n++) {
    SCOPED_TRACE(n);
    f.maluj();
    const int corner = (n < 10 ? 5 * n : 50) - 50; // (-45, -45), (-40, -40), ... (0, 0), (0, 0)
    const uint32_t old_value = display_value(old_rgb);
    // The new picture covers [corner, corner + W) x [corner, corner + H).
    EXPECT_NE(screen_pixel(W - 1 + corner, H - 1 + corner), old_value);
    if (corner < 0) {
      EXPECT_EQ(screen_pixel(W + corner, 100), old_value);
      EXPECT_EQ(screen_pixel(100, H + corner), old_value);
      EXPECT_NE(screen_pixel(W - 1 + corner, 100), old_value);
    }
  }
  EXPECT_EQ(f.finished, 1);
  EXPECT_TRUE(shows_new_picture());
}

// Type 5 paints only the moving picture, without surface alpha: exact colours to probe.
TEST_F(FadeTest, SlideEntersFromEachDirectionsSide) {
  struct direction_case {
    int direction;
    int x, y; // the picture's corner after step 1 (distances 40 and 30, ten frames)
  };
  const direction_case cases[] = {
      {1, 0, 36},  {2, 0, -36}, {3, 36, 0},   {4, -36, 0},   {5, 27, 36},
      {6, 27, -36}, {7, 36, -27} /* top right, axes exchanged */, {8, -36, -27},
  };
  for (const direction_case& c : cases) {
    SCOPED_TRACE(c.direction);
    prepare();
    f.type = 5;
    f.direction = c.direction;
    f.frames = 10;
    f.distance_1 = 40;
    f.distance_2 = 30;
    f.start();
    f.maluj();
    EXPECT_EQ(mismatches([&](int x, int y) {
                const bool inside = x >= c.x && x < c.x + W && y >= c.y && y < c.y + H;
                return display_value(inside ? new_rgb : old_rgb);
              }),
              0);
  }
  // Any other direction draws nothing.
  prepare();
  f.direction = 9;
  f.start();
  f.maluj();
  EXPECT_EQ(mismatches(old_at), 0);
}

TEST_F(FadeTest, SlideDoesNotRepaintTheOldPicture) {
  prepare();
  gfx_test::fill(screen, red); // what the display shows is left where the picture is not
  f.type = 5;
  f.direction = 3;
  f.frames = 10;
  f.distance_1 = 100;
  f.start();
  f.maluj();
  EXPECT_EQ(screen_pixel(89, 0), display_value(red));
  EXPECT_EQ(screen_pixel(90, 0), display_value(new_rgb));
}

TEST_F(FadeTest, ColourTypesFillTheNewPictureOnceAtTheStart) {
  prepare();
  f.type = 3;
  f.frames = 6;
  f.set_color(255, 255, 255);
  f.start();
  EXPECT_EQ(pixel_of(screen2[1], 0, 0), display_value(0xffffff));
  EXPECT_EQ(pixel_of(screen2[1], W - 1, H - 1), display_value(0xffffff));
  run(7);
  EXPECT_EQ(f.finished, 1);
  EXPECT_EQ(mismatches([](int, int) { return display_value(0xffffff); }), 0);

  // Type 4 slides the colour in from the top left, as the main menu's entry does.
  prepare();
  f.type = 4;
  f.direction = 8;
  f.frames = 10;
  f.distance_1 = 50;
  f.distance_2 = 250;
  f.set_color(0, 252, 0);
  f.start();
  f.maluj(); // corner (-45, -225)
  EXPECT_EQ(screen_pixel(W - 45, 5), display_value(old_rgb));
  EXPECT_NE(screen_pixel(W - 46, 5), display_value(old_rgb));
  EXPECT_EQ(screen_pixel(5, H - 225), display_value(old_rgb));
  EXPECT_NE(screen_pixel(5, H - 226), display_value(old_rgb));
  run(10);
  EXPECT_EQ(mismatches([](int, int) { return display_value(green); }), 0);
}

TEST_F(FadeTest, ZoomGrowsTheNewPictureFromItsStartFactors) {
  prepare(plain(old_rgb), [](int x, int) { return x < W / 2 ? red : green; });
  f.type = 6;
  f.direction = 5;
  f.frames = 20;
  f.distance_1 = 120;
  f.distance_2 = 120;
  f.zoom_start_x = 0.0;
  f.zoom_start_y = 1.0;
  f.zoom_alpha = 0;
  f.start();
  run(10); // horizontal factor 0.5, corner at (60, 60): W / 2 wide, H high, past the bottom edge
  EXPECT_EQ(screen_pixel(59, 100), display_value(old_rgb));
  EXPECT_EQ(screen_pixel(60, 100), display_value(red));
  EXPECT_EQ(screen_pixel(137, 100), display_value(red));
  EXPECT_EQ(screen_pixel(142, 100), display_value(green));
  EXPECT_EQ(screen_pixel(219, 100), display_value(green));
  EXPECT_EQ(screen_pixel(220, 100), display_value(old_rgb));
  EXPECT_EQ(screen_pixel(100, 59), display_value(old_rgb));
  EXPECT_EQ(screen_pixel(100, 60), display_value(red));
  EXPECT_EQ(screen_pixel(100, H - 1), display_value(red));
  run(11);
  EXPECT_EQ(f.finished, 1);
  EXPECT_TRUE(shows_new_picture());
}

// The media layer's way keeps the zoomed copy in back buffer 2 with the step's opacity; the fast
// path draws the same pixels in one pass and keeps no copy, since nothing reads it afterwards.
TEST_F(FadeTest, ZoomFadesTheNewPictureInWhenAsked) {
  uint32_t blended[2] = {0, 0};
  for (bool fast : {false, true}) {
    fast_blits = fast;
    prepare();
    f.type = 6;
    f.direction = 1;
    f.frames = 20;
    f.distance_1 = 110;
    f.distance_2 = 10;
    f.zoom_start_x = 0.0;
    f.zoom_start_y = 0.0;
    f.zoom_alpha = 1;
    f.start();
    run(10); // factors 0.5, opacity 127, corner (0, 55)
    if (fast) {
      EXPECT_EQ(screen2[2], nullptr);
    } else {
      ASSERT_NE(screen2[2], nullptr);
      EXPECT_EQ(screen2[2]->format->alpha, 127);
    }
    blended[fast] = screen_pixel(10, 100);
    EXPECT_NE(blended[fast], display_value(old_rgb));
    EXPECT_NE(blended[fast], display_value(new_rgb));
    EXPECT_EQ(screen_pixel(10, 54), display_value(old_rgb));
    run(11);
    EXPECT_TRUE(shows_new_picture());
  }
  fast_blits = true;
  EXPECT_EQ(blended[0], blended[1]);
}

TEST_F(FadeTest, ZoomIgnoresSurfaceAlphaLeftOnTheNewPicture) {
  prepare();
  SDL_SetAlpha(screen2[1], SDL_SRCALPHA, 100); // as an interrupted cross-fade leaves it
  f.type = 6;
  f.direction = 1;
  f.frames = 6;
  f.distance_1 = 10;
  f.distance_2 = 10;
  f.zoom_start_x = 0.5;
  f.zoom_start_y = 0.5;
  f.zoom_alpha = 0;
  f.start();
  run(7);
  EXPECT_EQ(screen_pixel(100, 100), display_value(new_rgb));
  // The back buffer keeps its own setting.
  EXPECT_TRUE(screen2[1]->flags & SDL_SRCALPHA);
  EXPECT_EQ(screen2[1]->format->alpha, 100);
}

TEST_F(FadeTest, ZoomThatCannotBeMadeSkipsThePicture) {
  prepare();
  f.type = 6;
  f.direction = 1;
  f.frames = 10;
  f.distance_1 = 0;
  f.distance_2 = 0;
  f.zoom_start_x = -1000000.0; // a copy millions of pixels wide
  f.zoom_start_y = 1.0;
  f.zoom_alpha = 0;
  f.start();
  gfx_test::fill(screen, red);
  f.maluj();
  EXPECT_EQ(screen2[2], nullptr);
  EXPECT_EQ(mismatches(old_at), 0); // only the old picture was repainted
  run(10);
  EXPECT_EQ(f.finished, 1);
  EXPECT_TRUE(shows_new_picture()); // the last steps reach factor 1
}

TEST_F(FadeTest, WipeRevealsABandAndStretchesItsEdgeLine) {
  // A picture whose every row (or column) has its own colour.
  const picture rows = [](int, int y) { return (uint32_t(y % 32) << 3) | (uint32_t(y / 32) << 13); };
  const picture columns = [](int x, int) { return (uint32_t(x % 32) << 19) | (uint32_t(x / 32) << 3); };
  struct wipe_case {
    int direction;
    picture pic;
    std::function<int(int x, int y)> source_line; // the new picture's line shown at (x, y) in step 1
    bool by_rows;
  };
  // Ten frames: bands of 24 rows or 32 columns per step.
  const wipe_case cases[] = {
      {1, rows, [](int, int y) { return y < 24 ? y : 24; }, true},
      {2, rows, [](int, int y) { return y >= H - 24 ? y : H - 24; }, true},
      {3, columns, [](int x, int) { return x < 32 ? x : 32; }, false},
      {4, columns, [](int x, int) { return x >= W - 32 ? x : W - 32; }, false},
  };
  for (const wipe_case& c : cases) {
    SCOPED_TRACE(c.direction);
    prepare(plain(old_rgb), c.pic);
    f.type = 7;
    f.direction = c.direction;
    f.frames = 10;
    f.start();
    f.maluj();
    EXPECT_EQ(mismatches([&](int x, int y) {
                const int line = c.source_line(x, y);
                return c.by_rows ? new_at(x, line) : new_at(line, y);
              }),
              0);
    run(9);
    EXPECT_TRUE(shows_new_picture());
  }
  // While the band is still empty nothing is painted.
  prepare(plain(old_rgb), rows);
  gfx_test::fill(screen, red);
  f.direction = 1;
  f.frames = 1000;
  f.start();
  f.maluj();
  EXPECT_EQ(screen_pixel(0, 0), display_value(red));
}

TEST_F(FadeTest, InterlacedLinesGrowFromBothEdges) {
  prepare();
  f.type = 8;
  f.direction = 1;
  f.frames = 20;
  f.start();
  EXPECT_EQ(f.size_step, 12.0f);
  const uint32_t fresh = display_value(new_rgb), old_value = display_value(old_rgb);
  auto row_is = [](int y, uint32_t value) { return screen_pixel(0, y) == value && screen_pixel(W - 1, y) == value; };
  f.maluj(); // rows 0, 2, ... 12 and 239, 237, ... 227
  for (int y = 0; y <= 12; y += 2) EXPECT_TRUE(row_is(y, fresh)) << y;
  for (int y = 1; y <= 13; y += 2) EXPECT_TRUE(row_is(y, old_value)) << y;
  EXPECT_TRUE(row_is(14, old_value));
  for (int y = 239; y >= 227; y -= 2) EXPECT_TRUE(row_is(y, fresh)) << y;
  for (int y = 238; y >= 226; y -= 2) EXPECT_TRUE(row_is(y, old_value)) << y;
  EXPECT_TRUE(row_is(225, old_value));
  f.maluj(); // adds rows 12 ... 24 and 227 ... 215
  EXPECT_TRUE(row_is(24, fresh));
  EXPECT_TRUE(row_is(26, old_value));
  EXPECT_TRUE(row_is(215, fresh));
  EXPECT_TRUE(row_is(213, old_value));
  EXPECT_TRUE(row_is(23, old_value));
  run(18);
  EXPECT_EQ(f.finished, 0);
  EXPECT_TRUE(shows_new_picture()); // after step 20 every row is there
  f.maluj();
  EXPECT_EQ(f.finished, 1);
  EXPECT_TRUE(shows_new_picture());
}

TEST_F(FadeTest, InterlacedColumnsAndUnusedDirections) {
  prepare();
  f.type = 8;
  f.direction = 3;
  f.frames = 20; // 16 columns per step
  f.start();
  f.maluj();
  const uint32_t fresh = display_value(new_rgb), old_value = display_value(old_rgb);
  for (int x : {0, 2, 16, 319, 317, 303}) EXPECT_EQ(screen_pixel(x, 100), fresh) << x;
  for (int x : {1, 15, 17, 18, 318, 304, 302, 301}) EXPECT_EQ(screen_pixel(x, 100), old_value) << x;
  for (int direction : {2, 4, 0}) {
    SCOPED_TRACE(direction);
    prepare();
    f.direction = direction;
    f.start();
    run(21);
    EXPECT_EQ(mismatches(old_at), 0);
    EXPECT_EQ(f.finished, 1);
  }
}

// A display that flips between two pages holds an older frame: every step repaints the old
// picture and all lines revealed so far, not only the newest ones.
TEST_F(FadeTest, LinesAndBlindsRepaintEverythingRevealedSoFar) {
  prepare();
  f.type = 8;
  f.direction = 1;
  f.frames = 20;
  f.start();
  run(2);
  gfx_test::fill(screen, red);
  f.maluj(); // step 3
  EXPECT_EQ(screen_pixel(0, 0), display_value(new_rgb));   // from step 1
  EXPECT_EQ(screen_pixel(0, 14), display_value(new_rgb));  // from step 2
  EXPECT_EQ(screen_pixel(0, 36), display_value(new_rgb));  // from step 3
  EXPECT_EQ(screen_pixel(0, 1), display_value(old_rgb));
  EXPECT_EQ(screen_pixel(0, 100), display_value(old_rgb));

  prepare();
  f.type = 9;
  f.direction = 1;
  f.frames = 10;
  f.distance_1 = 20;
  f.start();
  run(4);
  gfx_test::fill(screen, red);
  f.maluj(); // step 5
  const int open = static_cast<int>(5.0f * (12.0f / 10.0f));
  EXPECT_EQ(mismatches([open](int x, int y) { return y % 12 < open ? new_at(x, y) : old_at(x, y); }), 0);
}

TEST_F(FadeTest, BlindsOpenFromTheirEdgesInEveryDirection) {
  struct blinds_case {
    int direction, count, frames;
    int width; // the blind width start() computes
  };
  const blinds_case cases[] = {
      {2, 20, 10, 12}, // 240 rows: trunc(1.2 n) rows open at step n
      {1, 50, 6, 5},   // 250 rows of blinds on 240
      {2, 50, 6, 5},   // the last blinds lie above the screen
      {3, 20, 6, 16},
      {4, 20, 10, 16},
      {1, 7, 10, 35},  // the ceiling of 240 / 7 = 34.3
  };
  for (const blinds_case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "direction " << c.direction << ", " << c.count << " blinds");
    prepare();
    f.type = 9;
    f.direction = c.direction;
    f.frames = c.frames;
    f.distance_1 = c.count;
    f.start();
    EXPECT_EQ(f.distance_2, c.width);
    for (int n = 1; n <= c.frames + 1; n++) {
      SCOPED_TRACE(n);
      f.maluj();
      int open = static_cast<int>(static_cast<float>(n) * (static_cast<float>(c.width) / static_cast<float>(c.frames)));
      if (open > c.width) open = c.width;
      // The distance of each pixel from the edge its blind opens from, within the blind.
      std::function<int(int, int)> offset;
      switch (c.direction) {
      case 1: offset = [&](int, int y) { return y % c.width; }; break;
      case 2: offset = [&](int, int y) { return (H - 1 - y) % c.width; }; break;
      case 3: offset = [&](int x, int) { return x % c.width; }; break;
      default: offset = [&](int x, int) { return (W - 1 - x) % c.width; }; break;
      }
      ASSERT_EQ(mismatches([&](int x, int y) { return offset(x, y) < open ? new_at(x, y) : old_at(x, y); }), 0);
    }
    EXPECT_EQ(f.finished, 1);
    EXPECT_TRUE(shows_new_picture());
  }
}

TEST_F(FadeTest, BlindsWithoutBlindsPaintNothingButFinish) {
  for (int count : {0, -3}) {
    SCOPED_TRACE(count);
    prepare();
    gfx_test::fill(screen, red);
    f.type = 9;
    f.direction = 1;
    f.frames = 6;
    f.distance_1 = count;
    f.start();
    run(6);
    EXPECT_EQ(f.finished, 0);
    f.maluj();
    EXPECT_EQ(f.finished, 1);
    EXPECT_EQ(mismatches([](int, int) { return display_value(red); }), 0);
  }
}

TEST_F(FadeTest, UnknownTypesPaintNothingAndStillFinish) {
  for (int type : {0, 10, -1}) {
    SCOPED_TRACE(type);
    prepare();
    gfx_test::fill(screen, red);
    f.type = type;
    f.frames = 4;
    f.start();
    run(4);
    EXPECT_EQ(f.finished, 0);
    f.maluj();
    EXPECT_EQ(f.finished, 1);
    EXPECT_EQ(mismatches([](int, int) { return display_value(red); }), 0);
  }
}

TEST_F(FadeTest, FewerThanOneFrameCountsAsOne) {
  for (int frames : {0, -5}) {
    SCOPED_TRACE(frames);
    prepare();
    f.type = 1;
    f.frames = frames;
    f.start();
    EXPECT_EQ(f.alpha_step, 255.0f);
    f.maluj();
    EXPECT_TRUE(shows_new_picture());
    EXPECT_EQ(f.finished, 0);
    f.maluj();
    EXPECT_EQ(f.finished, 1);
  }
}

TEST_F(FadeTest, FinishedRightAfterStartPaintsNothingAndRestartRunsAgain) {
  prepare();
  f.type = 1;
  f.frames = 6;
  f.start();
  f.finished = 1;
  gfx_test::fill(screen, red);
  run(3);
  EXPECT_EQ(screen_pixel(0, 0), display_value(red));
  EXPECT_EQ(f.finished, 1);
  f.start(); // from step 1 again
  EXPECT_EQ(f.step, 1);
  EXPECT_EQ(f.finished, 0);
  run(7);
  EXPECT_EQ(f.finished, 1);
  EXPECT_TRUE(shows_new_picture());
}

} // namespace
