// Start-up and the main loop through the test driver: paths, board origin, dispatch, close.
#include <gtest/gtest.h>

#include <vector>

#include "app/app.h"
#include <SDL/SDL.h>

#include "core/globals.h"
#include "core/settings.h"
#include "driver.h"
#include "gfx/display.h"

using kelvaro_test::game_driver;
using kelvaro_test::game_folder;

namespace {
// The least media a game can start with: a device layout and an empty picture index.
void minimal_media(const game_folder& folder, const char* config) {
  folder.write("config.tll", config);
  folder.write("gfx.def", "end");
}
} // namespace

TEST(App, StartsWithTheConfiguredLayoutAndOrigin) {
  struct Case { const char* config; int w, h, origin; };
  for (Case c : {Case{"3 1 320 240", 320, 240, 0}, Case{"4 2 800 600", 800, 600, 60},
                 Case{"1 1 240 320", 240, 320, 0}}) {
    game_folder folder;
    minimal_media(folder, c.config);
    game_driver game;
    kelvaro_test::stderr_capture err;
    ASSERT_EQ(game.start(folder.path()), 0);
    err.text();
    EXPECT_EQ(screen_width(), c.w);
    EXPECT_EQ(screen_height(), c.h);
    EXPECT_EQ(board_origin_x, c.origin);
    EXPECT_EQ(board_origin_y, c.origin);
    EXPECT_EQ(save_path, "media/");
    EXPECT_EQ(std::string(data_dir), "media/");
    EXPECT_EQ(state, "intro");
    EXPECT_EQ(fps, 20);
    // The game uses no media-layer timer; its subsystem's thread would only wake for nothing.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_TIMER), 0u);
    game.stop();
  }
}

TEST(App, CloseRequestEndsTheLoopAfterThePass) {
  game_folder folder;
  minimal_media(folder, "3 1 320 240");
  game_driver game;
  kelvaro_test::stderr_capture err;
  ASSERT_EQ(game.start(folder.path()), 0);
  game.step(3);
  EXPECT_TRUE(game.running());
  game.quit();
  game.step(1);
  EXPECT_FALSE(game.running());
  int frame = game.frame();
  game.step(5); // the loop has ended: no further pass runs
  EXPECT_EQ(game.frame(), frame);
}

TEST(App, AnUnknownStateRunsNoHandlerButKeepsTime) {
  game_folder folder;
  minimal_media(folder, "3 1 320 240");
  game_driver game;
  kelvaro_test::stderr_capture err;
  ASSERT_EQ(game.start(folder.path()), 0);
  state = "nowhere";
  phase = "faza3";
  game.step(10);
  EXPECT_EQ(state, "nowhere");
  EXPECT_EQ(phase, "faza3");
  EXPECT_EQ(game.frame(), 10);
}

TEST(App, SoundOffAtStartLeavesTheVolumesAtZero) {
  game_folder folder;
  minimal_media(folder, "3 1 320 240");
  folder.write("opt.tll", "5 8 0 0 0");
  game_driver game;
  kelvaro_test::stderr_capture err;
  ASSERT_EQ(game.start(folder.path()), 0);
  game.step(3); // on_focus runs every focused frame but does not restore the volumes
  extern int music_level, effects_level;
  EXPECT_EQ(music_level, 0);
  EXPECT_EQ(effects_level, 0);
  EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PAUSED) << "nothing is mixed while nothing can be heard";
}

// The application state frame by frame, as each library reports it, and whether the game counts
// it as focus (and so comes back from a minimize or a re-opened display).
TEST(App, FocusAsEachMediaLayerReportsIt) {
  const unsigned active = SDL_APPACTIVE, keys = SDL_APPINPUTFOCUS, mouse = SDL_APPMOUSEFOCUS;
  struct Case {
    const char* name;
    std::vector<unsigned> states;
    std::vector<bool> focused;
  };
  const Case cases[] = {
      {"classic library, any driver: all three from the start", {active | keys | mouse}, {true}},
      {"mouse elsewhere: keyboard focus is enough", {active | keys}, {true}},
      {"a layer that never reports focus: active is enough", {active, active, active}, {true, true, true}},
      {"minimized, never reported", {0, active}, {false, true}},
      {"window manager: focus lost after it was reported", {active, active | keys, active}, {true, true, false}},
      {"minimized with keyboard focus", {active | keys, keys}, {true, false}},
  };
  for (const Case& c : cases) {
    forget_focus_reports(); // as a fresh run
    for (size_t i = 0; i < c.states.size(); i++)
      EXPECT_EQ(counts_as_focus(c.states[i]), c.focused[i]) << c.name << ", frame " << i;
  }
}
