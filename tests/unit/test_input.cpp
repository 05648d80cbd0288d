// Input: the code tables, one event per frame, the hold and its repeat, the pointer click.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include "core/clock.h"
#include "core/input.h"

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
SDL_Event mouse(Uint8 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.x = static_cast<Uint16>(x);
  e.button.y = static_cast<Uint16>(y);
  return e;
}

struct InputTest : ::testing::Test {
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    ASSERT_NE(SDL_SetVideoMode(32, 32, 16, 0), nullptr);
    clock_set_period(50);
    input.reset();
  }
  void TearDown() override { SDL_Quit(); }
  void push(SDL_Event e) { SDL_PushEvent(&e); }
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
