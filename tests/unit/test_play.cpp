// The play screen through the real main loop: a level's opening phases, steps from held keys and
// the on-screen pad, the level's end (saving, the next level, the ending) and the "bad" screen.
#include "test_play_fixture.h"

#include "audio/audio.h"
#include "gfx/fade.h"

using namespace play_fixture;

namespace {

// Runs frames until phase or state leaves what it is; returns how many frames that took.
int frames_until_change(game_driver& d, int limit = 500) {
  const std::string s = state, p = phase;
  int n = 0;
  while ((state == s && phase == p) && n < limit) {
    d.step();
    n++;
  }
  return n;
}

TEST(PlayOpening, TitleZoomsInThenStays91FramesThenBackdropAndBoardComeIn) {
  for (int scale : {1, 2}) {
    setup s;
    s.config = scale == 1 ? "3 1 320 240" : "3 2 640 480";
    s.with_pictures = false;
    play_game g(s);
    g.start(1, false);
    EXPECT_EQ(state, "gra");
    EXPECT_EQ(phase, "faza1");
    EXPECT_EQ(screen_fade.type, 6);
    EXPECT_EQ(screen_fade.direction, 5);
    EXPECT_EQ(screen_fade.distance_1, 120 * scale);
    EXPECT_EQ(screen_fade.distance_2, 120 * scale);
    EXPECT_EQ(screen_fade.zoom_start_x, 0.0);
    EXPECT_EQ(screen_fade.zoom_start_y, 1.0);
    EXPECT_EQ(screen_fade.zoom_alpha, 1);
    EXPECT_EQ(screen_fade.frames, 20);
    EXPECT_EQ(frames_until_change(g.driver), 21); // the zoom paints 21 steps
    EXPECT_EQ(phase, "faza2");
    EXPECT_EQ(frames_until_change(g.driver), 91); // about 4.5 seconds of title
    EXPECT_EQ(phase, "faza3");
    EXPECT_EQ(frames_until_change(g.driver), 1);
    EXPECT_EQ(phase, "faza4");
    EXPECT_EQ(screen_fade.type, 6);
    EXPECT_EQ(screen_fade.direction, 1);
    EXPECT_EQ(screen_fade.distance_1, 110 * scale);
    EXPECT_EQ(screen_fade.distance_2, 10 * scale);
    EXPECT_EQ(screen_fade.zoom_start_x, 0.0);
    EXPECT_EQ(screen_fade.zoom_start_y, 0.0);
    EXPECT_EQ(frames_until_change(g.driver), 21);
    EXPECT_EQ(phase, "faza5");
    EXPECT_EQ(screen_fade.type, 1);
    EXPECT_EQ(frames_until_change(g.driver), 21);
    EXPECT_EQ(phase, "faza6");
  }
}

TEST(PlayOpening, KeyCutsTheTitleShortEvenWhenPressedDuringTheZoom) {
  struct Case { int press_at; int expect_title_frames; };
  // Frame 5 is inside the zoom (remembered), 21 + 10 inside the title.
  for (Case c : {Case{5, 1}, Case{21 + 10, 11}}) {
    setup s;
    s.with_pictures = false;
    play_game g(s);
    g.start(1, false);
    g.driver.key_press(SDLK_SPACE, 1, c.press_at);
    EXPECT_EQ(frames_until_change(g.driver), 21);
    ASSERT_EQ(phase, "faza2");
    EXPECT_EQ(frames_until_change(g.driver), c.expect_title_frames) << c.press_at;
    EXPECT_EQ(phase, "faza3");
  }
}

TEST(PlayOpening, KeyHeldIntoTheLevelStartDoesNotCutTheTitle) {
  setup s;
  s.with_pictures = false;
  play_game g(s);
  { kelvaro_test::stderr_capture quiet; ASSERT_EQ(g.driver.start(g.folder.path()), 0); }
  g.driver.key_down(SDLK_SPACE);
  g.driver.step();
  start_level(); // the level starts with the key still down
  EXPECT_EQ(frames_until_change(g.driver), 21);
  EXPECT_EQ(frames_until_change(g.driver), 91);
}

TEST(PlayOpening, WithoutFadesTheTitleIsShownAtOnceAndPlayFollowsIt) {
  setup s;
  s.options = "5 8 0 1 1";
  s.with_pictures = false;
  play_game g(s);
  g.start(1, false);
  g.driver.step();
  EXPECT_EQ(phase, "faza2");
  EXPECT_EQ(screen_fade.finished, 1);
  EXPECT_EQ(frames_until_change(g.driver), 90); // 91 title frames, the first one above
  EXPECT_EQ(phase, "faza3");
  g.driver.step();
  EXPECT_EQ(phase, "faza6");
}

TEST(PlayOpening, MusicIsPickedUntilTheFirstTrackComesUp) {
  setup s;
  s.with_pictures = false;
  play_game g(s);
  g.start(1, false);
  const char* names[6] = {"", "zo_gra.mod", "zo_gra2.mod", "zo_gra3.mod", "zo_gra4.mod", "zo_gra5.mod"};
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    std::srand(seed);
    int pick = std::rand() % 5 + 1;
    std::srand(seed);
    tune.name = "intro.mod";
    start_level();
    EXPECT_EQ(tune.name, names[pick]) << seed;
  }
  // Once the first track is loaded it plays on, and no pick is made.
  tune.name = "zo_gra.mod";
  std::srand(9);
  int first = std::rand();
  std::srand(9);
  start_level();
  EXPECT_EQ(tune.name, "zo_gra.mod");
  EXPECT_EQ(std::rand(), first);
}

TEST(PlaySteps, HeldDirectionWalksOneCellEveryEightFramesWithoutPause) {
  play_game g;
  g.start();
  g.driver.key_down(SDLK_DOWN);
  std::vector<float> ys;
  for (int i = 0; i < 25; i++) {
    g.driver.step();
    ys.push_back(game.marker_y);
  }
  for (int i = 0; i < 24; i++) EXPECT_EQ(ys[static_cast<size_t>(i)], 3.0f * (i + 1)) << i;
  EXPECT_EQ(g.marker_cell_y(), 3);
  EXPECT_EQ(game.board[0][1], 8); // each cell left lost one
  EXPECT_EQ(game.board[0][2], 8);
}

TEST(PlaySteps, RefusedDownLetsTheHeldRightStep) {
  setup s;
  s.levels = {{1, {"S99.......", "..........", "..........", "..........", "..........",
                   "..........", "..........", "..........", "..........", ".........G"}}};
  play_game g(s);
  g.start();
  g.driver.key_down(SDLK_DOWN);
  g.driver.step();
  EXPECT_EQ(game.move_dir, DIR_NONE); // down alone is refused
  EXPECT_EQ(game.undo_count, 0);
  g.driver.key_down(SDLK_RIGHT);
  g.driver.step();
  EXPECT_EQ(game.move_dir, DIR_RIGHT);
  EXPECT_EQ(game.undo_count, 1);
  g.driver.step(7);
  EXPECT_EQ(g.marker_cell_x(), 1);
  EXPECT_EQ(g.marker_cell_y(), 0);
}

TEST(PlaySteps, PadStepWinsOverTheKeyAndOnlyTheTakenStepIsUndone) {
  setup s;
  s.config = "1 1 240 320";
  s.levels = {{1, {"S99.......", ".9........", "..........", "..........", "..........",
                   "..........", "..........", "..........", "..........", ".........G"}}};
  play_game g(s);
  g.start();
  g.driver.key_press(SDLK_RIGHT); // first step: (0, 0) -> (1, 0)
  g.driver.step(3);
  g.driver.mouse_down(170, 280); // the right-hand pad, held
  g.driver.step();
  g.driver.key_down(SDLK_DOWN);  // and the down key, held
  g.driver.step();
  ASSERT_EQ(game.move_dir, DIR_RIGHT);
  ASSERT_TRUE(g.driver.run_until([] { return game.move_dir == DIR_NONE; }, 10));
  g.driver.step(); // both ask for a step: the pad's goes right
  EXPECT_EQ(game.move_dir, DIR_RIGHT);
  EXPECT_EQ(game.undo_count, 2);
  g.driver.mouse_up(170, 280);
  g.driver.key_up(SDLK_DOWN);
  ASSERT_TRUE(g.driver.run_until([] { return game.move_dir == DIR_NONE; }, 10));
  EXPECT_EQ(g.marker_cell_x(), 2);
  EXPECT_EQ(game.board[1][0], 8);
  // Two undos (Ctrl+Z: on this device X is its Hard4, the sound) take back both steps: the start
  // cell and the 9 come back.
  for (int i = 0; i < 2; i++) {
    g.driver.key_down(SDLK_z, -1, KMOD_LCTRL);
    g.driver.step();
    g.driver.key_up(SDLK_z);
    g.driver.step();
  }
  EXPECT_EQ(game.undo_count, 0);
  EXPECT_EQ(g.marker_cell_x(), 0);
  EXPECT_EQ(game.board[0][0], CELL_START);
  EXPECT_EQ(game.board[1][0], 9);
}

TEST(PlaySteps, PadAloneStepsEachWayOnProfileOneOnly) {
  struct Case { const char* config; int x, y; int dir; };
  // Pads: down (88, 283), up (88, 249), right (147, 265), left (29, 265), 58 x 32 each.
  const Case cases[] = {{"1 1 240 320", 100, 300, DIR_DOWN}, {"1 1 240 320", 160, 270, DIR_RIGHT},
                        {"1 2 480 640", 320, 540, DIR_RIGHT}, {"4 1 800 600", 160, 270, DIR_NONE}};
  for (const Case& c : cases) {
    setup s;
    s.config = c.config;
    s.with_pictures = false;
    play_game g(s);
    g.start();
    g.driver.tap(c.x, c.y);
    g.driver.step();
    EXPECT_EQ(game.move_dir, c.dir) << c.config << " " << c.x << "," << c.y;
  }
}

TEST(PlayLevelEnd, CompletedLevelSavesTheNextNumberAndOptionsThenStartsIt) {
  setup s;
  s.options = "3 6 0 0 1";
  s.levels = {{1, {"SG........", "..........", "..........", "..........", "..........",
                   "..........", "..........", "..........", "..........", ".........."}},
              {2, open_level()}};
  play_game g(s);
  g.start();
  g.folder.write("opt.tll", "");
  music_vol = 4; // changed during play: the level's end writes it
  g.driver.key_down(SDLK_RIGHT);
  ASSERT_TRUE(g.driver.run_until([] { return current_level == 2; }, 20));
  EXPECT_EQ(g.folder.read("cont.tll"), "2");
  EXPECT_EQ(g.folder.read("opt.tll"), "4 6 0 0 1");
  EXPECT_EQ(state, "gra");
  EXPECT_EQ(phase, "faza1");
  EXPECT_EQ(game.level_done, 0);
  EXPECT_EQ(game.board[0][1], 9); // level 2 is on the board
}

TEST(PlayLevelEnd, Level79LeadsToLevel80AndLevel80ToTheEndingWithNothingWritten) {
  setup s;
  const std::vector<std::string> short_level = {"SG........", "..........", "..........",
                                                "..........", "..........", "..........",
                                                "..........", "..........", "..........",
                                                ".........."};
  s.levels = {{79, short_level}, {80, short_level}};
  play_game g(s);
  g.start(79);
  g.driver.key_press(SDLK_RIGHT);
  ASSERT_TRUE(g.driver.run_until([] { return current_level == 80; }, 20));
  EXPECT_EQ(g.folder.read("cont.tll"), "80");
  EXPECT_EQ(state, "gra");
  g.skip_intro();
  g.folder.write("cont.tll", "none");
  g.folder.write("opt.tll", "none");
  g.driver.key_press(SDLK_RIGHT);
  ASSERT_TRUE(g.driver.run_until([] { return state == "koniecgry"; }, 20));
  EXPECT_EQ(phase, "faza1");
  EXPECT_EQ(current_level, 80);
  EXPECT_EQ(game.stuck, 0); // the last step set both flags; the end wins
  EXPECT_EQ(g.folder.read("cont.tll"), "none");
  EXPECT_EQ(g.folder.read("opt.tll"), "none");
  EXPECT_EQ(screen_fade.type, 1);
}

// A level file that holds only 12 whole levels (and a part of the 13th): the set ends after
// level 12, and a saved game past it continues from level 12.
TEST(PlayLevelEnd, AShortLevelSetEndsAfterItsLastWholeLevel) {
  setup s;
  const std::vector<std::string> short_level = {"SG........", "..........", "..........",
                                                "..........", "..........", "..........",
                                                "..........", "..........", "..........",
                                                ".........."};
  s.levels = {{12, short_level}};
  play_game g(s);
  g.folder.write("level.txt", level_file(s.levels).substr(0, 1250));
  g.folder.write("cont.tll", "40");
  g.start(12, false);
  EXPECT_EQ(last_level(levels), 12);
  g.skip_intro();
  g.driver.key_press(SDLK_RIGHT);
  ASSERT_TRUE(g.driver.run_until([] { return state == "koniecgry"; }, 20));
  EXPECT_EQ(current_level, 12);
  EXPECT_EQ(g.folder.read("cont.tll"), "40"); // the ending writes nothing
  g.driver.stop();
  g.driver.start(g.folder.path());
  EXPECT_EQ(current_level, 12) << "a saved level past the set continues from its last level";
}

TEST(PlayBad, StuckMarkerShowsBadAndAnyKeyRestartsTheSameLevel) {
  setup s;
  s.levels = {{7, {"S9........", "..........", "..........", "..........", "..........",
                   "..........", "..........", "..........", "..........", ".........G"}}};
  play_game g(s);
  g.start(7);
  g.driver.key_press(SDLK_RIGHT);
  ASSERT_TRUE(g.driver.run_until([] { return state == "bad"; }, 20));
  EXPECT_EQ(phase, "faza1");
  EXPECT_EQ(screen_fade.frames, 6);
  EXPECT_EQ(screen_fade.type, 1);
  // Nothing pressed: the screen waits.
  EXPECT_EQ(frames_until_change(g.driver), 7);
  EXPECT_EQ(phase, "faza2");
  g.driver.step(30);
  EXPECT_EQ(state, "bad");
  g.driver.button_down(13);
  g.driver.step();
  EXPECT_EQ(state, "gra");
  EXPECT_EQ(phase, "faza1");
  EXPECT_EQ(current_level, 7);
  EXPECT_EQ(game.stuck, 0);
  EXPECT_EQ(game.undo_count, 0);
  EXPECT_EQ(game.board[0][0], CELL_START);
}

TEST(PlayBad, KeyDuringTheBadFadeRestartsInItsFirstWaitingFrame) {
  setup s;
  s.options = "5 8 0 1 1"; // the bad screen's fade runs even without fades
  s.levels = {{1, {"S9........", "..........", "..........", "..........", "..........",
                   "..........", "..........", "..........", "..........", ".........G"}}};
  play_game g(s);
  g.start();
  g.driver.key_press(SDLK_RIGHT);
  ASSERT_TRUE(g.driver.run_until([] { return state == "bad"; }, 20));
  g.driver.key_press(SDLK_SPACE);
  EXPECT_EQ(frames_until_change(g.driver), 7);
  EXPECT_EQ(phase, "faza2");
  g.driver.step();
  EXPECT_EQ(state, "gra");
}

} // namespace
