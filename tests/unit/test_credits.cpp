// The credits: the opening phases, the eight lines per layout, and leaving on any input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/screens.h"
#include "screens_fixture.h"

using namespace screens_fixture;

namespace {

// Runs the game to the menu's faza5 and steps one more frame, then moves down four entries and
// confirms; index 4 in the shipped-media test below picks the same entry.
void open_credits(running_game& g) {
  g.run_to_phase("faza5");
  g.driver.step();
  for (int i = 0; i < 4; i++) g.press(SDLK_DOWN);
  g.press(SDLK_RETURN);
}

} // namespace

TEST(Credits, OpeningPhasesThenTheLinesUntilAKey) {
  running_game g(console);
  ASSERT_EQ(g.start_result, 0);
  open_credits(g);
  ASSERT_EQ(state, "credits");
  // Each phase is recorded once, when it first differs from the last one recorded, so the vector
  // gives the order of phases rather than their lengths; the 40-frame bound turns a stuck
  // transition into a failed check instead of a hang.
  std::vector<std::string> seen{phase};
  int frames = 0;
  while (phase != "faza4" && frames < 40) {
    g.driver.step();
    frames++;
    if (phase != seen.back()) seen.push_back(phase);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"faza1", "faza2", "faza3", "faza4"}));
  // cross-fade 6 + 1 steps (one run in the frame after the choice), one frame, blinds 6 + 1
  EXPECT_EQ(frames, 6 + 1 + 7);
  g.driver.step(20);
  EXPECT_EQ(state, "credits"); // waits for input
  EXPECT_EQ(g.first_glyph(36, 20), glyph_normal);
  // Clears any earlier click so that the check after the key press reports only the sound made by
  // leaving.
  silence_click();
  g.driver.key_press(SDLK_x);
  g.driver.step();
  EXPECT_TRUE(click_heard());
  EXPECT_EQ(state, "intro");
  EXPECT_EQ(input.last_pressed, 0); // the menu starts with the input reset
}

TEST(Credits, AKeyPressedDuringTheTransitionsLeavesInTheFirstShownFrame) {
  running_game g(console);
  ASSERT_EQ(g.start_result, 0);
  open_credits(g);
  g.driver.key_press(SDLK_a);
  // Counts the frames stepped while already in faza4; a key pressed before the transitions end
  // must leave after exactly one such frame.
  int frames_shown = 0;
  for (int i = 0; i < 40 && state == "credits"; i++) {
    if (phase == "faza4") frames_shown++;
    g.driver.step();
  }
  EXPECT_EQ(state, "intro");
  EXPECT_EQ(frames_shown, 1);
}

TEST(Credits, AnyInputLeaves) {
  enum kind { key, button, tap };
  for (kind k : {key, button, tap}) {
    SCOPED_TRACE(k);
    // The second argument turns fades off, so three steps are enough to reach faza4 before each
    // kind of input is tried.
    running_game g(console, 1);
    ASSERT_EQ(g.start_result, 0);
    open_credits(g);
    g.driver.step(3);
    ASSERT_EQ(phase, "faza4");
    if (k == key) g.driver.key_press(SDLK_q);
    if (k == button) g.driver.button_down(9); // SELECT, which nothing else reads
    if (k == tap) g.driver.tap(300, 230);
    g.driver.step();
    EXPECT_EQ(state, "intro");
  }
}

TEST(Credits, EightLinesPerLayoutWithTheSeventhBlank) {
  for (layout l : {console, desktop, wide, portrait}) {
    SCOPED_TRACE(l.height);
    running_game g(l, 1);
    ASSERT_EQ(g.start_result, 0);
    open_credits(g);
    g.driver.step();
    ASSERT_EQ(phase, "faza4"); // complete in the first frame with fades off
    const int s = l.scale;
    // Line i sits at y = (20 + 22 * i) * s, so with s = 1 the blank seventh line (i = 6) is probed
    // at y 152, and the ninth probe (i = 8, y 196) must find only the title colour.
    const int x = (l.height == 600 || l.height == 272) ? 80 * s : 36 * s;
    for (int i = 0; i < 9; i++) {
      const bool text = i < 8 && i != 6;
      EXPECT_EQ(g.first_glyph(x, (20 + 22 * i) * s), text ? glyph_normal : title_colour)
          << "line " << i + 1;
    }
    // The pixel just left of the text column, near the first line, must still be the title colour.
    EXPECT_EQ(g.colour_at(x - 1, 23 * s), title_colour);
  }
}

TEST(Credits, ShippedFontsShowTheLines) {
  const std::vector<std::string> sets = shipped_sets();
  if (sets.empty()) GTEST_SKIP() << "the shipped media sets have not landed";
  for (const std::string& set : sets) {
    SCOPED_TRACE(set);
    shipped_game g(set);
    ASSERT_EQ(g.start_result, 0);
    g.choose(4); // Credits
    ASSERT_EQ(phase, "faza4");
    const int s = scale;
    const int h = screen_height();
    const int x = (h == 600 || h == 272) ? 80 * s : 36 * s;
    for (int i = 0; i < 8; i++) {
      if (i == 6) continue;
      EXPECT_TRUE(glyph_shown(g.driver, font12, credits_lines[i], x, (20 + 22 * i) * s, 0)) << i;
    }
    g.save(set, "credits");
  }
}
