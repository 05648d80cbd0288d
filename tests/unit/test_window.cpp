// The window's whole-number enlargement: the scale chosen for a screen, the pixels written (each
// game pixel as a block, converted exactly as the media layer converts it), the rows rewritten
// when a frame changes, and the real game shown at a scale with its clicks mapped back.
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/globals.h"
#include "driver.h"
#include "gfx/display.h"
#include "gfx/window.h"
#include "text/font.h"

namespace {

SDL_Surface* surface_565(int w, int h) {
  return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xf800, 0x07e0, 0x001f, 0);
}

uint32_t raw(const SDL_Surface* s, int x, int y) {
  const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  return s->format->BytesPerPixel == 2 ? *reinterpret_cast<const Uint16*>(p)
                                       : *reinterpret_cast<const Uint32*>(p);
}

void noise(SDL_Surface* s, unsigned seed) {
  std::srand(seed);
  for (int y = 0; y < s->h; y++)
    for (int x = 0; x < s->w; x++)
      reinterpret_cast<Uint16*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] =
          static_cast<Uint16>(std::rand());
}

struct WindowPixels : ::testing::Test {
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
  }
  void TearDown() override { SDL_Quit(); }
};

} // namespace

TEST(WindowScale, TheLargestWholeScaleThatFits) {
  struct Case { int w, h, desk_w, desk_h, requested, scale; };
  const Case cases[] = {
      {320, 240, 1920, 1080, 0, 4}, {800, 600, 1920, 1080, 0, 1}, {800, 600, 2560, 1440, 0, 2},
      {320, 240, 1366, 768, 0, 2},  {240, 320, 1920, 1080, 0, 3}, {480, 272, 1024, 768, 0, 1},
      {320, 240, 0, 0, 0, 1},       {320, 240, 7680, 4320, 0, 8}, // unknown desktop; the cap
      {800, 600, 1024, 768, 2, 2},  {320, 240, 1024, 768, 12, 8}, // asked for: as asked
      {800, 600, 640, 480, 0, 1}};                                // never below 1
  for (const Case& c : cases)
    EXPECT_EQ(window_scale_for(c.w, c.h, c.desk_w, c.desk_h, c.requested), c.scale)
        << c.w << "x" << c.h << " on " << c.desk_w << "x" << c.desk_h << " asked " << c.requested;
  // A full screen uses all of it: 800 x 600 fills 1600 x 1200 twice, 1920 x 1080 once.
  EXPECT_EQ(fitting_scale(800, 600, 1600, 1200), 2);
  EXPECT_EQ(fitting_scale(800, 600, 1920, 1080), 1);
  EXPECT_EQ(fitting_scale(320, 240, 1920, 1080), 4);
}

// Every window format the enlargement writes: each game pixel becomes a k x k block holding what
// the media layer's own conversion makes of it, at the offset, and nothing outside is touched.
TEST_F(WindowPixels, EnlargementMatchesTheMediaLayersConversion) {
  struct Format { const char* name; int bits; Uint32 r, g, b, a; };
  const Format formats[] = {{"x8r8g8b8", 32, 0xff0000, 0xff00, 0xff, 0},
                            {"x8b8g8r8", 32, 0xff, 0xff00, 0xff0000, 0},
                            {"a8r8g8b8", 32, 0xff0000, 0xff00, 0xff, 0xff000000},
                            {"r5g6b5", 16, 0xf800, 0x07e0, 0x001f, 0},
                            {"x1r5g5b5", 16, 0x7c00, 0x03e0, 0x001f, 0},
                            {"b5g6r5", 16, 0x001f, 0x07e0, 0xf800, 0}};
  SDL_Surface* frame = surface_565(37, 23);
  noise(frame, 5);
  for (const Format& f : formats) {
    for (int k : {1, 2, 3, 5}) {
      SCOPED_TRACE(std::string(f.name) + " x" + std::to_string(k));
      const int ox = 3, oy = 2;
      SDL_Surface* window = SDL_CreateRGBSurface(SDL_SWSURFACE, 37 * k + 7, 23 * k + 5, f.bits, f.r, f.g,
                                                 f.b, f.a);
      SDL_FillRect(window, nullptr, 0x5a5a5a5a & (f.bits == 16 ? 0xffff : 0xffffffff));
      const uint32_t sentinel = raw(window, 0, 0);
      SDL_Surface* theirs = SDL_ConvertSurface(frame, window->format, SDL_SWSURFACE);
      pixel_enlarger e;
      ASSERT_TRUE(e.prepare(window));
      e.rows(frame, window, k, ox, oy, 0, frame->h);
      int wrong = 0, touched = 0;
      for (int y = 0; y < window->h; y++)
        for (int x = 0; x < window->w; x++) {
          const bool in = x >= ox && y >= oy && x < ox + 37 * k && y < oy + 23 * k;
          if (in)
            wrong += raw(window, x, y) != raw(theirs, (x - ox) / k, (y - oy) / k);
          else
            touched += raw(window, x, y) != sentinel;
        }
      EXPECT_EQ(wrong, 0);
      EXPECT_EQ(touched, 0);
      SDL_FreeSurface(theirs);
      SDL_FreeSurface(window);
    }
  }
  SDL_FreeSurface(frame);
}

// Only rows that changed since the last frame are enlarged again, and only they are reported
// for the update: a still screen costs a comparison and nothing more.
TEST_F(WindowPixels, OnlyChangedRowsAreWrittenAndUpdated) {
  SDL_Surface* frame = surface_565(40, 30);
  SDL_Surface* window = SDL_CreateRGBSurface(SDL_SWSURFACE, 80, 60, 32, 0xff0000, 0xff00, 0xff, 0);
  noise(frame, 9);
  frame_enlarger e;
  ASSERT_TRUE(e.prepare(window, 40, 30));
  auto rects = e.show(frame, window, 2, 0, 0);
  ASSERT_EQ(rects.size(), 1u); // the first frame: everything
  EXPECT_EQ(rects[0].h, 60);
  EXPECT_TRUE(e.show(frame, window, 2, 0, 0).empty());
  // Rows 3, 4 and 20 change: two bands. A scribble on the window where rows did not change
  // survives, which shows they were not written.
  static_cast<Uint16*>(frame->pixels)[3 * frame->pitch / 2] ^= 0xffff;
  static_cast<Uint16*>(frame->pixels)[4 * frame->pitch / 2 + 7] ^= 0x0001;
  static_cast<Uint16*>(frame->pixels)[20 * frame->pitch / 2 + 39] ^= 0x8000;
  static_cast<Uint32*>(window->pixels)[10 * window->pitch / 4] = 0x123456;
  rects = e.show(frame, window, 2, 0, 0);
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0].y, 6);
  EXPECT_EQ(rects[0].h, 4);
  EXPECT_EQ(rects[1].y, 40);
  EXPECT_EQ(rects[1].h, 2);
  EXPECT_EQ(static_cast<Uint32*>(window->pixels)[10 * window->pitch / 4], 0x123456u);
  SDL_Surface* theirs = SDL_ConvertSurface(frame, window->format, SDL_SWSURFACE);
  EXPECT_EQ(raw(window, 1, 7), raw(theirs, 0, 3));
  EXPECT_EQ(raw(window, 79, 41), raw(theirs, 39, 20));
  e.redraw_all();
  EXPECT_EQ(e.show(frame, window, 2, 0, 0).size(), 1u);
  for (SDL_Surface* s : {frame, window, theirs}) SDL_FreeSurface(s);
}

// The real game at --scale 2 and 3: the game draws on its own picture of the layout's size, the
// window shows every pixel of it as a block, and a click on the window chooses what lies under
// it in the game.
TEST(ScaledWindow, TheGameIsShownEnlargedAndClicksAreMappedBack) {
  for (int k : {2, 3}) {
    SCOPED_TRACE(k);
    kelvaro_test::game_folder folder(kelvaro_test::media_set("console"));
    folder.write("opt.tll", "5 8 0 1 1"); // fades off: the menu at once
    window_scale_request = k;
    kelvaro_test::game_driver d;
    ASSERT_EQ(d.start(folder.path()), 0);
    d.step(3);
    SDL_Surface* window = SDL_GetVideoSurface();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window, screen);
    EXPECT_EQ(window->w, 320 * k);
    EXPECT_EQ(window->h, 240 * k);
    EXPECT_EQ(screen->w, 320);
    EXPECT_EQ(window_scale(), k);
    SDL_Surface* theirs = SDL_ConvertSurface(screen, window->format, SDL_SWSURFACE);
    int wrong = 0;
    for (int y = 0; y < window->h; y++)
      for (int x = 0; x < window->w; x++) wrong += raw(window, x, y) != raw(theirs, x / k, y / k);
    SDL_FreeSurface(theirs);
    EXPECT_EQ(wrong, 0);
    // "Options", the fourth item: at x 40, y 20 + 3 * 30 in the game's pixels.
    const int gx = 40 + 8, gy = 110 + font12.style_step / 2;
    d.tap(gx * k, gy * k);
    d.step(2);
    EXPECT_EQ(state, "options");
    d.stop();
    window_scale_request = 0;
  }
}

// Where the game draws on the window itself and still frames are skipped (on sdl12-compat and in
// the browser), a still frame is not handed to the media layer again; a changed one is, and so is
// a still one after the window's picture was lost (uncovered, or shown again after a minimize),
// which the media layer reports as events. With the classic library every frame is flipped.
TEST(DirectWindow, StillFramesAreShownOnceAndAgainWhenThePictureWasLost) {
  kelvaro_test::game_folder folder(kelvaro_test::media_set("console"));
  folder.write("opt.tll", "5 8 0 1 1"); // fades off: the menu at once
  kelvaro_test::game_driver d;
  ASSERT_EQ(d.start(folder.path()), 0);
  d.step(10);
  const SDL_version* linked = SDL_Linked_Version();
  const unsigned long before_default = window_frames_shown();
  d.step(5);
  EXPECT_EQ(window_frames_shown() - before_default, linked->patch >= 50 ? 0u : 5u)
      << "the default on SDL 1.2." << int(linked->patch);
  window_skip_still_frames(1);
  d.step(1); // shown whole once
  ASSERT_EQ(state, "intro");
  ASSERT_EQ(SDL_GetVideoSurface(), screen) << "the game draws on the window";
  const unsigned long at_rest = window_frames_shown();
  d.step(20);
  EXPECT_EQ(window_frames_shown(), at_rest) << "the menu at rest is shown once";
  struct Case { const char* what; Uint8 type, gain; unsigned long shown; };
  const Case cases[] = {{"uncovered", SDL_VIDEOEXPOSE, 0, 1}, {"shown again", SDL_ACTIVEEVENT, 1, 1},
                        {"hidden", SDL_ACTIVEEVENT, 0, 0}};
  for (const Case& c : cases) {
    const unsigned long before = window_frames_shown();
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = c.type;
    if (c.type == SDL_ACTIVEEVENT) {
      e.active.gain = c.gain;
      e.active.state = SDL_APPACTIVE;
    }
    ASSERT_EQ(SDL_PushEvent(&e), 0);
    d.step(5);
    EXPECT_EQ(window_frames_shown() - before, c.shown) << c.what;
  }
  const unsigned long before_key = window_frames_shown();
  d.key_press(SDLK_DOWN);
  d.step(2);
  EXPECT_GT(window_frames_shown(), before_key) << "the next item lit";
  d.stop();
  window_skip_still_frames(-1);
}
