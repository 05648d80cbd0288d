// The display: drawing switch, back-buffer copies with clipping, and the re-open after a
// full-screen change.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/app.h"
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

// A display that cannot be had (here: an X display that is not there) ends the game with a
// failure status, the media layer's reason and what to try: no crash.
TEST(DisplayDeathTest, NoVideoAtAllEndsTheGameWithItsReason) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("DISPLAY", "/nowhere:9", 1);
        display_open("Kelvaro", 64, 48, 0);
      },
      ::testing::ExitedWithCode(1), "Couldn't initialize SDL_VIDEO: .*no display\\? set DISPLAY");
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
  options_effects = apply_option_effects; // as start-up installs it
  save_options(1);
  EXPECT_EQ(fullscreen_changed, 0);
  EXPECT_EQ(suspended, 1);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->w, 64);
  EXPECT_EQ(screen->h, 48);
  for (int i = 0; i < 3; i++) EXPECT_EQ(screen2[i], before[i]); // the buffers are kept
  EXPECT_EQ(folder.read("opt.tll"), options_text());
}

// The suite runs on more than one SDL 1.2 library (scripts/lanes): the one a lane names through
// KELVARO_SDL_VERSION and KELVARO_SDL_FILE must be the one running, so that a lane can never
// quietly test another.
TEST(MediaLayer, IsTheLibraryTheLaneNames) {
  const SDL_version* linked = SDL_Linked_Version();
  ASSERT_NE(linked, nullptr);
  EXPECT_EQ(linked->major, SDL_MAJOR_VERSION);
  EXPECT_EQ(linked->minor, SDL_MINOR_VERSION);
  const char* version = std::getenv("KELVARO_SDL_VERSION");
  if (version) {
    char reported[32];
    std::snprintf(reported, sizeof reported, "%d.%d.%d", linked->major, linked->minor, linked->patch);
    EXPECT_EQ(std::string(reported), version);
  }
  const char* file = std::getenv("KELVARO_SDL_FILE");
  if (file) {
    std::ifstream maps("/proc/self/maps");
    std::string line, mapped;
    while (std::getline(maps, line))
      if (line.find("libSDL-1.2.so") != std::string::npos) mapped = line.substr(line.find('/'));
    ASSERT_FALSE(mapped.empty()) << "no SDL 1.2 library is mapped";
    std::error_code ignored;
    EXPECT_EQ(std::filesystem::canonical(mapped, ignored), std::filesystem::canonical(file, ignored)) << mapped;
  }
}

namespace {
// Mode setters standing in for a display: each records what it was asked and whether the video
// subsystem was still open at that moment.
int mode_calls, refusals_left;
std::vector<int> asked_bpp;
bool video_was_open = true;
SDL_Surface* record_mode(int w, int h, int bpp, unsigned flags) {
  mode_calls++;
  asked_bpp.push_back(bpp);
  video_was_open = video_was_open && SDL_WasInit(SDL_INIT_VIDEO) != 0;
  if (refusals_left > 0) {
    refusals_left--;
    SDL_SetError("the display refuses this mode");
    return nullptr;
  }
  return SDL_SetVideoMode(w, h, bpp, flags);
}
// A display that opens at its own depth, 8 bits, whatever is asked.
SDL_Surface* desktop_depth(int w, int h, int, unsigned flags) { return SDL_SetVideoMode(w, h, 8, flags); }

bool same_format(SDL_Surface* a, SDL_Surface* b) {
  return a->format->BitsPerPixel == b->format->BitsPerPixel && a->format->Rmask == b->format->Rmask &&
         a->format->Gmask == b->format->Gmask && a->format->Bmask == b->format->Bmask;
}
} // namespace

// The re-open sets the new mode in place: the video subsystem is never let go (a display server
// serving the game alone would reset), the mode is 16 bits as at the first open, and the back
// buffers stay in the screen's format.
TEST_F(DisplayTest, ReopenKeepsTheMediaLayerOpenAndSixteenBits) {
  set_drawing(1);
  mode_calls = 0, refusals_left = 0, video_was_open = true;
  asked_bpp.clear();
  display_set_mode_function(record_mode);
  stderr_capture err;
  display_reopen("Kelvaro", 1);
  display_reopen("Kelvaro", 0);
  display_set_mode_function(nullptr);
  EXPECT_EQ(err.text(), "");
  EXPECT_EQ(mode_calls, 2);
  EXPECT_TRUE(video_was_open);
  EXPECT_EQ(asked_bpp, (std::vector<int>{16, 16}));
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->format->BitsPerPixel, 16);
  for (SDL_Surface* b : screen2) EXPECT_TRUE(same_format(b, screen));
}

// A display that comes back at another depth: the back buffers follow the screen's format, so
// every copy between them stays a plain copy (no "Blit error" flood, no lost particles).
TEST_F(DisplayTest, BackBuffersFollowAScreenOfAnotherFormat) {
  set_drawing(1);
  fill(screen2[1], 0, 255, 0);
  display_set_mode_function(desktop_depth);
  display_reopen("Kelvaro", 0);
  display_set_mode_function(nullptr);
  ASSERT_EQ(screen->format->BitsPerPixel, 8);
  for (SDL_Surface* b : screen2) EXPECT_TRUE(same_format(b, screen));
  stderr_capture err;
  screen2_screen(1);
  screen_screen2(2);
  EXPECT_EQ(err.text(), "");
}

// A mode the display refuses: the old one is set again, one line says so, and play goes on.
TEST_F(DisplayTest, ARefusedSwitchStaysInTheOldMode) {
  set_drawing(1);
  mode_calls = 0, refusals_left = 1;
  display_set_mode_function(record_mode);
  stderr_capture err;
  display_reopen("Kelvaro", 1);
  display_set_mode_function(nullptr);
  const std::string text = err.text();
  EXPECT_EQ(mode_calls, 2);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->flags & SDL_FULLSCREEN, 0u);
  EXPECT_EQ(text, "Couldn't switch to full screen (the display refuses this mode): staying in a window\n");
}
