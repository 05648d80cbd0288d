// The in-game controls through the real main loop: the questions, save and quit, sound and
// volumes, undo, the keys each device's key help names, and the pointer areas of each layout.
#include "test_play_fixture.h"
#include "screens_fixture.h"

#include <SDL/SDL_mixer.h>

#include "audio/audio.h"
#include "text/font.h"

using namespace play_fixture;

namespace {

const int BUTTON_RIGHT = 6, BUTTON_START = 8, BUTTON_A = 12, BUTTON_B = 13, BUTTON_X = 15,
          BUTTON_VOL_UP = 16, BUTTON_VOL_DOWN = 17;

void press_button(game_driver& d, int button) {
  d.button_down(button);
  d.step();
  d.button_up(button);
  d.step();
}

void press_key(game_driver& d, int sym) {
  d.key_down(sym);
  d.step();
  d.key_up(sym);
  d.step();
}

// One step to the right, run to its end: the undo history then holds one entry.
void step_right(play_game& g) {
  g.driver.key_press(SDLK_RIGHT);
  ASSERT_TRUE(g.driver.run_until([] { return game.move_dir == DIR_NONE && game.undo_count == 1; }, 20));
}

TEST(HudQuestion, RestartQuestionAnsweredNoThenYes) {
  play_game g;
  g.start();
  step_right(g);
  g.driver.button_down(BUTTON_A);
  g.driver.step();
  EXPECT_EQ(phase, "pytanie_are_you_sure_restart");
  g.driver.button_up(BUTTON_A);
  g.driver.step();
  EXPECT_EQ(selection, 0); // YES highlighted: the A press was released, not taken as an answer
  press_button(g.driver, BUTTON_RIGHT);
  EXPECT_EQ(selection, 1);
  g.driver.button_down(BUTTON_A);
  g.driver.step();
  EXPECT_EQ(phase, "faza6"); // NO: play resumes with the board as it was
  EXPECT_EQ(game.undo_count, 1);
  EXPECT_EQ(g.marker_cell_x(), 1);
  g.driver.button_up(BUTTON_A);
  g.driver.step();
  press_button(g.driver, BUTTON_A);
  EXPECT_EQ(phase, "pytanie_are_you_sure_restart");
  g.driver.button_down(BUTTON_A);
  g.driver.step();
  EXPECT_EQ(state, "gra"); // YES: the same level from its title
  EXPECT_EQ(phase, "faza1");
  EXPECT_EQ(game.undo_count, 0);
  EXPECT_EQ(g.marker_cell_x(), 0);
  EXPECT_EQ(game.board[0][0], CELL_START);
}

TEST(HudQuestion, StepInProgressWaitsThroughTheQuestionAndResumes) {
  play_game g;
  g.start();
  g.driver.key_press(SDLK_RIGHT);
  g.driver.step(3);
  press_button(g.driver, BUTTON_A); // the frame of the press still moves the marker
  float x = game.marker_x;
  g.driver.step(5);
  EXPECT_EQ(game.marker_x, x); // no step runs while the question is open
  press_button(g.driver, BUTTON_RIGHT);
  press_button(g.driver, BUTTON_A);
  EXPECT_EQ(phase, "faza6");
  ASSERT_TRUE(g.driver.run_until([] { return game.move_dir == DIR_NONE; }, 10));
  EXPECT_EQ(game.marker_x, 24.0f);
}

TEST(HudQuestion, StartPressedOnceSavesAndQuits) {
  setup s;
  s.options = "5 8 0 0 1";
  play_game g(s);
  g.start();
  g.folder.write("opt.tll", "");
  sfx_vol = 3;
  g.driver.button_down(BUTTON_START); // held: the question takes it as its answer
  g.driver.step();
  EXPECT_EQ(phase, "pytanie_are_you_sure_quit");
  g.driver.step();
  EXPECT_EQ(state, "intro");
  EXPECT_EQ(g.folder.read("opt.tll"), "5 3 0 0 1");
  EXPECT_EQ(g.folder.read("cont.tll"), ""); // the saved game is not written here
}

TEST(HudQuestion, YesSitsWhereEachLayoutWantsIt) {
  struct Case { const char* config; int yes_x; };
  for (Case c : {Case{"4 1 800 600", 155}, Case{"5 1 480 272", 190}, Case{"3 1 320 240", 114},
                 Case{"3 2 640 480", 72 * 2}, Case{"2 1 176 220", 82}, Case{"1 1 240 320", 72}}) {
    setup s;
    s.config = c.config;
    s.with_pictures = false;
    play_game g(s);
    g.start();
    press_button(g.driver, BUTTON_A);
    ASSERT_EQ(phase, "pytanie_are_you_sure_restart");
    g.driver.step();
    EXPECT_EQ(font12.x, static_cast<float>(c.yes_x + 64 * scale)) << c.config; // NO follows YES
    EXPECT_EQ(font12.y, static_cast<float>(146 * scale));
  }
}

TEST(HudSound, VolumeButtonsStayWithinZeroToEightAndSwitchSoundOn) {
  struct Case { const char* options; int button; int music, effects; };
  const Case cases[] = {
      {"8 8 0 0 1", BUTTON_VOL_UP, 8, 8},   {"5 7 0 0 1", BUTTON_VOL_UP, 6, 8},
      {"0 0 0 0 0", BUTTON_VOL_DOWN, 0, 0}, {"3 1 0 0 0", BUTTON_VOL_DOWN, 2, 0},
      {"2 8 0 0 0", BUTTON_VOL_UP, 3, 8}};
  for (const Case& c : cases) {
    setup s;
    s.options = c.options;
    s.with_pictures = false;
    play_game g(s);
    g.start();
    press_button(g.driver, c.button);
    EXPECT_EQ(music_vol, c.music) << c.options;
    EXPECT_EQ(sfx_vol, c.effects) << c.options;
    EXPECT_EQ(sound_on, 1) << c.options;
    EXPECT_EQ(music_level, c.music * 16) << c.options;
    EXPECT_EQ(effects_level, c.effects * 16) << c.options;
  }
}

TEST(HudSound, BTogglesTheSoundAndOnlyTheLevels) {
  play_game g;
  g.start();
  press_button(g.driver, BUTTON_B);
  EXPECT_EQ(sound_on, 0);
  EXPECT_EQ(music_level, 0);
  EXPECT_EQ(effects_level, 0);
  EXPECT_EQ(music_vol, 5);
  press_button(g.driver, BUTTON_B);
  EXPECT_EQ(sound_on, 1);
  EXPECT_EQ(music_level, 80);
  EXPECT_EQ(effects_level, 128);
}

// With the sound off the device is closed after two seconds, so that no audio thread wakes while
// the game waits; B opens it again with the level's track playing and the effects in place.
TEST(HudSound, SoundOffClosesTheDeviceAndSoundOnOpensIt) {
  play_game g;
  for (const char* effect : {"zo_1.wav", "zo_2.wav", "level.wav", "level_n.wav", "maybe.wav", "zo_end.wav"})
    g.folder.write(effect, screens_fixture::wav_bytes(1));
  for (const char* track : {"intro.mod", "zo_gra.mod", "zo_gra2.mod", "zo_gra3.mod", "zo_gra4.mod", "zo_gra5.mod"})
    g.folder.write(track, screens_fixture::mod_bytes());
  g.start();
  ASSERT_TRUE(audio_is_open());
  const std::string track = tune.name;
  Mix_Chunk* effect = sfx[2].chunk;
  ASSERT_NE(effect, nullptr);
  press_button(g.driver, BUTTON_B);
  EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PAUSED) << "a moment's silence only pauses";
  g.driver.step(40);
  EXPECT_TRUE(audio_is_resting());
  EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_STOPPED);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "nothing of the audio subsystem is left running";
  g.driver.step(10); // the play screen goes on silent
  press_button(g.driver, BUTTON_B);
  EXPECT_FALSE(audio_is_resting());
  EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PLAYING);
  EXPECT_EQ(tune.name, track);
  EXPECT_NE(tune.track, nullptr);
  EXPECT_EQ(Mix_PlayingMusic(), 1) << "the level's track plays again";
  EXPECT_EQ(Mix_VolumeMusic(-1), 80);
  EXPECT_EQ(sfx[2].chunk, effect) << "the effects' samples outlast the rest";
  EXPECT_EQ(Mix_Volume(2, -1), 128);
}

TEST(HudUndo, XUndoesAtRestAndNotDuringAStep) {
  play_game g;
  g.start();
  press_button(g.driver, BUTTON_X); // empty history: nothing
  EXPECT_EQ(g.marker_cell_x(), 0);
  step_right(g);
  g.driver.key_press(SDLK_RIGHT); // the next step starts
  g.driver.step(2);
  ASSERT_NE(game.move_dir, DIR_NONE);
  press_button(g.driver, BUTTON_X);
  EXPECT_EQ(game.undo_count, 2);
  ASSERT_TRUE(g.driver.run_until([] { return game.move_dir == DIR_NONE; }, 10));
  press_button(g.driver, BUTTON_X);
  press_button(g.driver, BUTTON_X);
  EXPECT_EQ(game.undo_count, 0);
  EXPECT_EQ(g.marker_cell_x(), 0);
  EXPECT_EQ(game.board[1][0], 9);
  EXPECT_EQ(game.board[2][0], 9);
}

// What a key did in the game frame.
enum effect { NOTHING, RESTART_QUESTION, QUIT_QUESTION, UNDONE, SOUND_TOGGLED, MINIMIZED };

effect effect_of_key(const char* config, int sym, int mod = 0) {
  setup s;
  s.config = config;
  s.with_pictures = false;
  play_game g(s);
  g.start();
  step_right(g);
  g.driver.key_down(sym, -1, mod);
  g.driver.step();
  if (suspended == 1 && music_level == 0 && sound_on == 1) return MINIMIZED;
  if (phase == "pytanie_are_you_sure_restart") return RESTART_QUESTION;
  if (phase == "pytanie_are_you_sure_quit") return QUIT_QUESTION;
  if (game.undo_count == 0) return UNDONE;
  if (sound_on == 0) return SOUND_TOGGLED;
  return NOTHING;
}

TEST(HudKeys, EachDeviceKeyDoesWhatItsKeyHelpSays) {
  struct Case { const char* config; int sym; effect expected; int mod = 0; };
  const char* const desktop = "4 1 800 600";
  const char* const keypad = "2 1 176 220";
  const char* const console = "3 1 320 240";
  const char* const touch = "1 1 240 320";
  const Case cases[] = {
      // The desktop: ` minimize, R restart, Q or Escape save & quit, U or Ctrl+Z undo.
      {desktop, SDLK_BACKQUOTE, MINIMIZED}, {desktop, SDLK_r, RESTART_QUESTION},
      {desktop, SDLK_q, QUIT_QUESTION},     {desktop, SDLK_u, UNDONE},
      {desktop, SDLK_ESCAPE, QUIT_QUESTION}, {desktop, SDLK_z, UNDONE, KMOD_LCTRL},
      {desktop, SDLK_z, NOTHING},
      // The keypad: 1 restart, 3 save & quit, 7 minimize, 9 sound, 0 undo.
      {keypad, SDLK_1, RESTART_QUESTION},  {keypad, SDLK_3, QUIT_QUESTION},
      {keypad, SDLK_7, MINIMIZED},         {keypad, SDLK_9, SOUND_TOGGLED},
      {keypad, SDLK_0, UNDONE},            {keypad, SDLK_q, NOTHING},
      // The console keeps its buttons (B sound, X undo); a keyboard's r, Escape and Ctrl+Z work
      // everywhere.
      {console, SDLK_q, NOTHING},           {console, SDLK_u, NOTHING},
      {console, SDLK_BACKQUOTE, NOTHING},   {console, SDLK_1, NOTHING},
      {console, SDLK_r, RESTART_QUESTION},  {desktop, SDLK_0, NOTHING},
      {console, 194, SOUND_TOGGLED},        {console, 196, UNDONE},
      {console, SDLK_ESCAPE, QUIT_QUESTION}, {console, SDLK_z, UNDONE, KMOD_RCTRL},
      // The touch device's Hard1 .. Hard4: restart, minimize, save & quit, sound.
      {touch, 193, RESTART_QUESTION},      {touch, 194, MINIMIZED},
      {touch, 195, QUIT_QUESTION},         {touch, 196, SOUND_TOGGLED}};
  for (const Case& c : cases)
    EXPECT_EQ(effect_of_key(c.config, c.sym, c.mod), c.expected) << c.config << " key " << c.sym;
}

// Escape opens the save-and-quit question and answers "no" there, so one press must not do both.
TEST(HudKeys, EscapeAsksAndThenAnswersNoAsYAnswersYes) {
  struct Case { int answer; const char* phase_after; const char* state_after; };
  for (Case c : {Case{SDLK_ESCAPE, "faza6", "gra"}, Case{SDLK_n, "faza6", "gra"},
                 Case{SDLK_y, "faza1", "intro"}}) {
    SCOPED_TRACE(c.answer);
    play_game g;
    g.start();
    g.driver.key_down(SDLK_ESCAPE);
    g.driver.step(4); // held: the question stays open
    ASSERT_EQ(phase, "pytanie_are_you_sure_quit");
    g.driver.key_up(SDLK_ESCAPE);
    g.driver.step();
    press_key(g.driver, c.answer);
    EXPECT_EQ(phase, c.phase_after);
    EXPECT_EQ(state, c.state_after);
  }
}

// A key released while the queue was full (its release dropped) walked the marker on by itself.
TEST(HudKeys, AKeyWhoseReleaseWasLostStopsTheMarker) {
  play_game g;
  g.start();
  g.driver.key_down(SDLK_RIGHT);
  ASSERT_TRUE(g.driver.run_until([] { return game.move_dir != DIR_NONE; }, 5));
  g.driver.key_up_lost(SDLK_RIGHT);
  g.driver.step(60);
  EXPECT_EQ(g.marker_cell_x(), 1);
  EXPECT_EQ(game.move_dir, DIR_NONE);
}

TEST(HudKeys, MinimizedGameComesBackWithItsSound) {
  setup s;
  s.config = "4 1 800 600";
  s.with_pictures = false;
  play_game g(s);
  g.start();
  press_key(g.driver, SDLK_BACKQUOTE);
  // With the window active again the game resumes and the volumes are restored.
  EXPECT_EQ(suspended, 0);
  EXPECT_EQ(music_level, 80);
  EXPECT_EQ(state, "gra");
  EXPECT_EQ(phase, "faza6");
}

// What a tap did in the game frame (fonts with one 5-pixel glyph: "Sound On" is 46 wide).
effect effect_of_tap(const char* config, int x, int y) {
  setup s;
  s.config = config;
  s.with_pictures = false;
  play_game g(s);
  g.start();
  step_right(g);
  g.driver.tap(x, y);
  g.driver.step();
  if (suspended == 1 && music_level == 0) return MINIMIZED;
  if (phase == "pytanie_are_you_sure_restart") return RESTART_QUESTION;
  if (phase == "pytanie_are_you_sure_quit") return QUIT_QUESTION;
  if (game.undo_count == 0) return UNDONE;
  if (sound_on == 0) return SOUND_TOGGLED;
  return NOTHING;
}

TEST(HudPointer, AreasOfTheDesktopAndPortraitLayouts) {
  struct Case { const char* config; int x, y; effect expected; };
  const Case cases[] = {
      // 800 x 600: restart at (310, 10), save & quit 20 lower, undo at (310, 50), sound at 70.
      {"4 1 800 600", 320, 15, RESTART_QUESTION}, {"4 1 800 600", 320, 35, QUIT_QUESTION},
      {"4 1 800 600", 320, 55, UNDONE},           {"4 1 800 600", 320, 75, SOUND_TOGGLED},
      {"4 1 800 600", 310, 15, NOTHING},          {"4 1 800 600", 400, 15, NOTHING},
      // The shipped desktop runs at scale 2: everything at twice the place and size.
      {"4 2 800 600", 630, 30, RESTART_QUESTION}, {"4 2 800 600", 630, 70, QUIT_QUESTION},
      {"4 2 800 600", 630, 110, UNDONE},          {"4 2 800 600", 700, 150, SOUND_TOGGLED},
      // 240 x 320: restart and save & quit share (1, 241) and save & quit wins; undo at
      // (1, 305); the sound text ends at the right edge at 305; "_" ends at 228, "X" at 240.
      {"1 1 240 320", 10, 245, QUIT_QUESTION},    {"1 1 240 320", 10, 310, UNDONE},
      {"1 1 240 320", 220, 310, SOUND_TOGGLED},   {"1 1 240 320", 237, 5, QUIT_QUESTION},
      {"1 1 240 320", 226, 5, MINIMIZED},         {"1 1 240 320", 100, 245, NOTHING},
      // The areas are as wide as "Sound Off" (52 in these fonts), the buttons the pictures draw,
      // whatever was printed last, and on the console and wide layouts from the first frame.
      {"4 1 800 600", 358, 15, RESTART_QUESTION}, {"4 1 800 600", 363, 15, NOTHING},
      {"3 1 320 240", 10, 5, QUIT_QUESTION},      {"3 1 320 240", 50, 230, UNDONE},
      // 480 x 272: save & quit at (1, 241), undo beside it at (72, 241), both on the screen.
      {"5 1 480 272", 10, 250, QUIT_QUESTION},    {"5 1 480 272", 80, 250, UNDONE},
      {"5 1 480 272", 60, 250, NOTHING},          {"5 1 480 272", 130, 250, NOTHING}};
  for (const Case& c : cases)
    EXPECT_EQ(effect_of_tap(c.config, c.x, c.y), c.expected) << c.config << " at " << c.x << "," << c.y;
}

// On the layouts played with a pointer, a click on a cell next to the marker steps there.
TEST(HudPointer, AClickOnACellNextToTheMarkerStepsThere) {
  struct Case { const char* config; int origin, cell_x, cell_y, to_x, to_y; };
  const Case cases[] = {
      {"4 1 800 600", 60, 1, 0, 1, 0}, {"4 1 800 600", 60, 0, 1, 0, 1}, // right, down
      {"4 1 800 600", 60, 2, 0, 0, 0}, {"4 1 800 600", 60, 1, 1, 0, 0}, // too far, diagonal
      {"1 1 240 320", 0, 1, 0, 1, 0},  {"1 1 240 320", 0, 0, 1, 0, 1},
      {"3 1 320 240", 0, 0, 1, 0, 0}}; // the console has no cell clicks
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.config) + " cell " + std::to_string(c.cell_x) + "," +
                 std::to_string(c.cell_y));
    setup s;
    s.config = c.config;
    s.with_pictures = false;
    play_game g(s);
    g.start();
    g.driver.tap(c.origin + c.cell_x * 24 + 12, c.origin + c.cell_y * 24 + 12);
    g.driver.step(12);
    EXPECT_EQ(g.marker_cell_x(), c.to_x);
    EXPECT_EQ(g.marker_cell_y(), c.to_y);
    EXPECT_EQ(phase, "faza6");
  }
}

TEST(HudPointer, TapsOnYesAndNo) {
  setup s;
  s.config = "4 1 800 600";
  s.with_pictures = false;
  play_game g(s);
  g.start();
  step_right(g);
  press_button(g.driver, BUTTON_A);
  ASSERT_EQ(phase, "pytanie_are_you_sure_restart");
  g.driver.step();
  // YES at (155, 146), NO 64 further: three glyphs and two glyphs of 6 pixels, 19 high.
  g.driver.tap(155 + 64 + 5, 146 + 8);
  g.driver.step();
  EXPECT_EQ(phase, "faza6");
  EXPECT_EQ(game.undo_count, 1);
  g.driver.step(2);
  press_button(g.driver, BUTTON_A);
  g.driver.tap(155 + 8, 146 + 8);
  g.driver.step();
  EXPECT_EQ(phase, "faza1");
  EXPECT_EQ(game.undo_count, 0);
}

} // namespace
