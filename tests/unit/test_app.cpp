// Start-up and the main loop through the test driver: paths, board origin, dispatch, close,
// termination signals, F11, the command line.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <csignal>
#include <string>
#include <vector>

#include "app/app.h"
#include "core/globals.h"
#include "core/settings.h"
#include "driver.h"
#include "gfx/display.h"
#include "gfx/window.h"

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

// A termination signal ends the game through the loop, as the close button does, even when the
// event queue has no room left for the media layer's own quit event.
TEST(App, ATerminationSignalEndsTheLoopWhateverFillsTheQueue) {
  game_folder folder;
  minimal_media(folder, "3 1 320 240");
  game_driver game;
  kelvaro_test::stderr_capture err;
  ASSERT_EQ(game.start(folder.path()), 0);
  game.step(2);
  SDL_Event e{};
  e.type = SDL_KEYUP;
  e.key.keysym.sym = SDLK_a;
  while (SDL_PushEvent(&e) == 0) {
  }
  std::raise(SIGTERM);
  game.step(1);
  EXPECT_FALSE(game.running());
  game.stop();
  std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGINT, SIG_DFL);
}

// F11 switches full screen at once on any screen, through the same re-open as the options
// screen's switch, and stores it in opt.tll; the sound setting stays as it is.
TEST(App, F11SwitchesFullScreenAtOnceAndStoresIt) {
  game_folder folder;
  minimal_media(folder, "4 1 800 600");
  folder.write("opt.tll", "3 4 0 1 0");
  game_driver game;
  kelvaro_test::stderr_capture err;
  ASSERT_EQ(game.start(folder.path()), 0);
  game.step(2);
  for (int full : {1, 0}) {
    game.step(2); // the last press's release is read
    game.key_press(SDLK_F11);
    game.step(1);
    EXPECT_EQ(fullscreen, full);
    EXPECT_EQ(fullscreen_changed, 0);
    EXPECT_EQ(folder.read("opt.tll"), full ? "3 4 1 1 0" : "3 4 0 1 0");
    ASSERT_NE(SDL_GetVideoSurface(), nullptr);
    EXPECT_EQ((SDL_GetVideoSurface()->flags & SDL_FULLSCREEN) != 0, full == 1);
    EXPECT_EQ(sound_on, 0);
    EXPECT_EQ(state, "intro"); // the screen goes on once the window has the focus again
  }
}

TEST(App, CommandLine) {
  struct Case { std::vector<const char*> args; int status, scale; };
  const Case cases[] = {{{}, 0, 0},
                        {{"--scale", "2"}, 0, 2},
                        {{"--scale=3"}, 0, 3},
                        {{"--scale", "8"}, 0, 8},
                        {{"--help"}, -1, 0},
                        {{"--scale", "0"}, 2, 0},
                        {{"--scale", "9"}, 2, 0},
                        {{"--scale", "2x"}, 2, 0},
                        {{"--scale", "-2"}, 2, 0},
                        {{"--scale", ""}, 2, 0},
                        {{"--scale"}, 2, 0},
                        {{"console"}, 2, 0}};
  for (const Case& c : cases) {
    std::vector<const char*> argv = {"kelvaro"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    std::string message;
    const int status = read_command_line(static_cast<int>(argv.size()), argv.data(), message);
    const std::string shown = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(status, c.status) << shown;
    EXPECT_EQ(window_scale_request, c.scale) << shown;
    EXPECT_EQ(message.empty(), c.status == 0) << shown;
  }
  window_scale_request = 0;
}
