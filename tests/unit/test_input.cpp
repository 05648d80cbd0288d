// Input: the code tables, one acted-on event per frame, the hold and its repeat, the pointer
// click, events that must not use up a frame, lost releases, the window's own keys.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <csignal>
#include <cstring>
#include <vector>

#include "core/clock.h"
#include "core/input.h"
#include "driver.h"

namespace {
SDL_Event key(Uint8 type, int sym) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = static_cast<SDLKey>(sym);
  return e;
}
SDL_Event button(Uint8 type, int b) {
  SDL_Event e{};
  e.type = type;
  e.jbutton.button = static_cast<Uint8>(b);
  return e;
}
SDL_Event mouse(Uint8 type, int x, int y, int b = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.button = static_cast<Uint8>(b);
  e.button.x = static_cast<Uint16>(x);
  e.button.y = static_cast<Uint16>(y);
  return e;
}
SDL_Event motion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = static_cast<Uint16>(x);
  e.motion.y = static_cast<Uint16>(y);
  return e;
}

struct InputTest : ::testing::Test {
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    ASSERT_NE(SDL_SetVideoMode(32, 32, 16, 0), nullptr);
    clock_set_period(50);
    std::memset(static_cast<void*>(&input), 0, sizeof input);
    input.reset();
    kelvaro_test::install_held_model();
  }
  void TearDown() override {
    set_pointer_mapping(1, 0, 0);
    SDL_Quit();
  }
  // Into the queue, as the media layer puts what it reads; its record of held keys follows.
  void push(SDL_Event e) {
    kelvaro_test::note_pushed(e);
    SDL_PushEvent(&e);
  }
  // Let go without the release reaching the queue (dropped from a full one).
  void lose(SDL_Event release) { kelvaro_test::note_pushed(release); }
};
} // namespace

TEST(InputTables, ButtonCodes) {
  const int expected[19] = {504, 517, 501, 517, 503, 517, 502, 517, 505, 512,
                            510, 511, 506, 507, 508, 509, 515, 516, 517};
  for (int b = 0; b < 19; b++) EXPECT_EQ(button_code(b), expected[b]) << "button " << b;
  EXPECT_EQ(button_code(19), -1);
  EXPECT_EQ(button_code(-1), -1);
}

TEST(InputTables, KeyCodes) {
  struct Case { int symbol, code; };
  const Case cases[] = {{13, 505}, {37, 501}, {38, 504}, {39, 502}, {40, 503}, {193, 506},
                        {194, 507}, {195, 508}, {196, 509}, {114, 114}, {97, 97},
                        // the media layer's own cursor keys move too
                        {273, 504}, {274, 503}, {275, 502}, {276, 501}};
  for (Case c : cases) EXPECT_EQ(key_code(c.symbol), c.code) << "symbol " << c.symbol;
}

TEST(InputTables, PointInRectIsStrictOnAllFourBorders) {
  struct Case { int px, py, inside; };
  const Case cases[] = {{10, 15, 0}, {30, 15, 0}, {15, 20, 0}, {15, 40, 0}, {11, 21, 1},
                        {29, 39, 1}, {9, 15, 0}, {31, 15, 0}};
  for (Case c : cases)
    EXPECT_EQ(input_state::point_in_rect(c.px, c.py, 10, 20, 20, 20), c.inside)
        << c.px << "," << c.py;
}

TEST_F(InputTest, ResetSizesTheHoldFromTheClock) {
  EXPECT_EQ(input.hold_len, 10);
  clock_set_period(33);
  input.reset();
  EXPECT_EQ(input.hold_len, 15);
}

TEST_F(InputTest, OneEventPerFrame) {
  push(key(SDL_KEYDOWN, 'a'));
  push(key(SDL_KEYDOWN, 'b'));
  input.poll();
  EXPECT_EQ(input.keys['a'], 1);
  EXPECT_EQ(input.keys['b'], 0);
  EXPECT_EQ(input.last_pressed, 'a');
  input.poll();
  EXPECT_EQ(input.keys['b'], 1);
  EXPECT_EQ(input.last_pressed, 'b');
}

TEST_F(InputTest, HeldKeyRepeatsEveryTenFramesWhenTheScreenHoldsOff) {
  push(key(SDL_KEYDOWN, 276));
  std::vector<int> acted;
  for (int frame = 0; frame < 35; frame++) {
    input.poll();
    if (input.pressed(PAD_LEFT)) {
      acted.push_back(frame);
      input.hold_off();
    }
  }
  EXPECT_EQ(acted, (std::vector<int>{0, 10, 20, 30}));
}

TEST_F(InputTest, ReleaseEndsTheHoldSoAQuickSecondPressCounts) {
  push(key(SDL_KEYDOWN, 'x'));
  input.poll();
  input.hold_off();
  push(key(SDL_KEYUP, 'x'));
  input.poll();
  EXPECT_EQ(input.hold, 0);
  push(key(SDL_KEYDOWN, 'x'));
  input.poll();
  EXPECT_EQ(input.pressed('x'), 1);
}

TEST_F(InputTest, KeyAndButtonPressesDuringAHoldAreDropped) {
  input.hold_off();
  push(key(SDL_KEYDOWN, 'q'));
  input.poll();
  push(button(SDL_JOYBUTTONDOWN, 12));
  input.poll();
  EXPECT_EQ(input.keys['q'], 0);
  EXPECT_EQ(input.keys[PAD_A], 0);
  EXPECT_EQ(input.last_pressed, 0);
}

TEST_F(InputTest, PointerPressDuringAHoldIsLost) {
  input.hold_off();
  push(mouse(SDL_MOUSEBUTTONDOWN, 50, 60));
  input.poll();
  EXPECT_EQ(input.pointer_down, 0);
  EXPECT_EQ(input.click_x, 0);
}

TEST_F(InputTest, HeldPointerPresentsItsClickAgainOnTheRepeatPattern) {
  push(mouse(SDL_MOUSEBUTTONDOWN, 50, 60));
  std::vector<int> presented;
  for (int frame = 0; frame < 25; frame++) {
    input.poll();
    if (input.click_x == 50 && input.click_y == 60) presented.push_back(frame);
    // the screen neither calls clear_pointer nor hold_off; wiping the click only lets the
    // test see when poll presents it again
    input.click_x = input.click_y = 0;
  }
  EXPECT_EQ(presented, (std::vector<int>{0, 1, 11, 21}));
}

TEST_F(InputTest, PointerReleaseClearsEverything) {
  push(mouse(SDL_MOUSEBUTTONDOWN, 5, 6));
  input.poll();
  input.hold_off();
  push(mouse(SDL_MOUSEBUTTONUP, 5, 6));
  input.poll();
  EXPECT_EQ(input.hold, 0);
  EXPECT_EQ(input.pointer_down, 0);
  EXPECT_EQ(input.press_x + input.press_y + input.click_x + input.click_y, 0);
}

TEST_F(InputTest, PressedCharUsesTheLowByte) {
  push(key(SDL_KEYDOWN, 114));
  input.poll();
  EXPECT_EQ(input.pressed_char(114), input.pressed(114));
  EXPECT_EQ(input.pressed_char(370), 1);
  input.hold_off();
  EXPECT_EQ(input.pressed_char(114), 0);
}

TEST_F(InputTest, ReleaseAllKeepsPointerAndHold) {
  push(mouse(SDL_MOUSEBUTTONDOWN, 5, 6));
  input.poll();
  push(key(SDL_KEYDOWN, 'k'));
  input.poll();
  input.hold = 3;
  input.release_all();
  EXPECT_EQ(input.keys['k'], 0);
  EXPECT_EQ(input.last_pressed, 0);
  EXPECT_EQ(input.pointer_down, 1);
  EXPECT_EQ(input.hold, 3);
}

TEST_F(InputTest, DiagonalButtonAndCloseRequest) {
  push(button(SDL_JOYBUTTONDOWN, 1));
  input.poll();
  EXPECT_EQ(input.keys[PAD_OTHER], 1);
  SDL_Event q{};
  q.type = SDL_QUIT;
  push(q);
  input.poll();
  EXPECT_EQ(input.quit_request, 1);
  input.reset();
  EXPECT_EQ(input.quit_request, 0);
}

// Whatever the game does not act on is read past in the same poll: the key or click behind it is
// acted on at once, however many came before it (a real mouse sends hundreds a second).
TEST_F(InputTest, EventsTheGameIgnoresNeverUseUpAFrame) {
  SDL_Event focus{};
  focus.type = SDL_ACTIVEEVENT;
  SDL_Event axis{};
  axis.type = SDL_JOYAXISMOTION;
  struct Case {
    const char* name;
    std::vector<SDL_Event> noise;
  };
  const Case cases[] = {
      {"pointer motion", std::vector<SDL_Event>(60, motion(7, 9))},
      {"focus and stick axes", {focus, axis, focus, axis}},
      {"the wheel", {mouse(SDL_MOUSEBUTTONDOWN, 3, 3, SDL_BUTTON_WHEELUP),
                     mouse(SDL_MOUSEBUTTONUP, 3, 3, SDL_BUTTON_WHEELUP)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    input.reset();
    for (const SDL_Event& e : c.noise) push(e);
    push(key(SDL_KEYDOWN, SDLK_DOWN));
    for (const SDL_Event& e : c.noise) push(e);
    input.poll();
    EXPECT_EQ(input.pressed(PAD_DOWN), 1);
    for (const SDL_Event& e : c.noise) push(e);
    push(mouse(SDL_MOUSEBUTTONDOWN, 40, 50));
    for (const SDL_Event& e : c.noise) push(e);
    input.poll();
    EXPECT_EQ(input.click_x, 40);
    EXPECT_EQ(input.click_y, 50);
    EXPECT_EQ(input.pointer_down, 1);
    input.poll(); // what is left is read past, and nothing else happens
    EXPECT_EQ(input.click_x, 40);
    push(key(SDL_KEYUP, SDLK_DOWN));
    push(mouse(SDL_MOUSEBUTTONUP, 40, 50));
    input.poll();
    input.poll();
    EXPECT_EQ(input.keys[PAD_DOWN], 0);
    EXPECT_EQ(input.pointer_down, 0);
  }
  // A press dropped by a hold changes nothing either: the release behind it ends the hold now.
  input.hold_off();
  push(key(SDL_KEYDOWN, 'q'));
  push(key(SDL_KEYUP, 'q'));
  input.poll();
  EXPECT_EQ(input.hold, 0);
}

// A key, button or pointer whose release never reached the queue is released as soon as the
// media layer reports it up, after it has been seen for a frame; one whose release still waits
// in the queue is released in its turn.
TEST_F(InputTest, APressWhoseReleaseWasLostDoesNotStayHeld) {
  struct Case {
    const char* name;
    SDL_Event press, release;
    bool (*held)();
  };
  const Case cases[] = {
      {"key", key(SDL_KEYDOWN, SDLK_LEFT), key(SDL_KEYUP, SDLK_LEFT),
       [] { return input.keys[PAD_LEFT] == 1; }},
      {"joystick button", button(SDL_JOYBUTTONDOWN, 2), button(SDL_JOYBUTTONUP, 2),
       [] { return input.keys[PAD_LEFT] == 1; }},
      {"pointer", mouse(SDL_MOUSEBUTTONDOWN, 9, 9), mouse(SDL_MOUSEBUTTONUP, 9, 9),
       [] { return input.pointer_down == 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    input.reset();
    push(c.press);
    input.poll();
    ASSERT_TRUE(c.held());
    input.poll();
    EXPECT_TRUE(c.held()) << "held, and the media layer says so";
    lose(c.release);
    input.hold_off();
    input.poll();
    EXPECT_FALSE(c.held());
    EXPECT_EQ(input.hold, 0) << "as the release would have ended the hold";

    // A quick tap whose release was lost: seen for one frame, then let go.
    push(c.press);
    lose(c.release);
    input.poll();
    EXPECT_TRUE(c.held());
    input.poll();
    EXPECT_FALSE(c.held());

    // Released and the release still queued behind another event: the queue decides.
    push(c.press);
    push(key(SDL_KEYUP, 'a')); // a release always takes its frame
    push(c.release);
    input.poll();
    input.poll();
    EXPECT_TRUE(c.held()) << "the release waits its turn";
    input.poll();
    EXPECT_FALSE(c.held());
  }
}

TEST_F(InputTest, CtrlZIsUndoAndF11AWindowRequestThatIsNoKey) {
  SDL_Event ctrl_z = key(SDL_KEYDOWN, SDLK_z);
  ctrl_z.key.keysym.mod = KMOD_LCTRL;
  push(ctrl_z);
  input.poll();
  EXPECT_EQ(input.pressed(KEY_UNDO), 1);
  push(key(SDL_KEYUP, SDLK_z));
  input.poll();
  EXPECT_EQ(input.keys[KEY_UNDO], 0);
  EXPECT_EQ(input.keys[SDLK_z], 0);
  push(key(SDL_KEYDOWN, SDLK_z)); // without Ctrl a z is only a z
  input.poll();
  EXPECT_EQ(input.keys[KEY_UNDO], 0);
  EXPECT_EQ(input.keys[SDLK_z], 1);

  input.reset();
  input.hold_off();
  push(key(SDL_KEYDOWN, SDLK_F11));
  input.poll();
  EXPECT_EQ(input.fullscreen_request, 1) << "taken during a hold too";
  EXPECT_EQ(input.last_pressed, 0) << "it turns no page and chooses no item";
  EXPECT_EQ(input.keys[SDLK_F11], 0);
}

TEST_F(InputTest, PointerPositionsAreMappedFromTheEnlargedWindow) {
  struct Case { int scale, off_x, off_y, x, y, game_x, game_y; };
  const Case cases[] = {{1, 0, 0, 30, 40, 30, 40},   {2, 0, 0, 31, 41, 15, 20},
                        {3, 80, 60, 80, 60, 0, 0},   {3, 80, 60, 85, 68, 1, 2},
                        {2, 100, 0, 99, 10, -1, 5}}; // in the border: off the game's screen
  for (const Case& c : cases) {
    set_pointer_mapping(c.scale, c.off_x, c.off_y);
    input.reset();
    push(mouse(SDL_MOUSEBUTTONDOWN, c.x, c.y));
    input.poll();
    EXPECT_EQ(input.click_x, c.game_x) << c.scale << " at " << c.x;
    EXPECT_EQ(input.click_y, c.game_y) << c.scale << " at " << c.x;
    push(mouse(SDL_MOUSEBUTTONUP, c.x, c.y));
    input.poll();
  }
}

// SIGTERM and SIGINT reach the main loop without a place in the queue, which may be full.
TEST_F(InputTest, TerminationSignalsEndTheGameEvenBehindAFullQueue) {
  install_quit_signals();
  for (int sig : {SIGTERM, SIGINT}) {
    input.reset();
    SDL_Event e = key(SDL_KEYDOWN, 'k');
    while (SDL_PushEvent(&e) == 0) {
    }
    std::raise(sig);
    input.poll();
    EXPECT_EQ(input.quit_request, 1) << sig;
    forget_quit_signal();
    SDL_Event drain;
    while (SDL_PollEvent(&drain)) {
    }
  }
  std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGINT, SIG_DFL);
}
