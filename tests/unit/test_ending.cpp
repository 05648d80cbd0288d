// The ending: ten phases with two holds of 91 frames that a press cuts short, the three
// compositions, and where the second copy of "end2.jpg" stands on each layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/play.h"
#include "screens/screens.h"
#include "screens_fixture.h"

using namespace screens_fixture;

namespace {

struct phase_run {
  std::string name;
  int frames;
};

// Runs the ending until it returns to the menu, with an optional key at chosen frames.
std::vector<phase_run> run_ending(running_game& g, std::vector<int> key_frames = {}) {
  std::vector<phase_run> runs;
  const int first = g.driver.frame();
  for (int f : key_frames) g.driver.key_press(SDLK_SPACE, 1, first + f);
  for (int i = 0; i < 400 && state == "koniecgry"; i++) {
    if (runs.empty() || runs.back().name != phase)
      runs.push_back({phase, 1});
    else
      runs.back().frames++;
    g.driver.step();
  }
  return runs;
}

int frames_in(const std::vector<phase_run>& runs, const char* name) {
  for (const phase_run& r : runs)
    if (r.name == name) return r.frames;
  return -1;
}

// The ending entered from the play screen after the last level, on a live menu.
void begin_ending(running_game& g) {
  g.driver.step();
  enter_ending();
  ASSERT_EQ(state, "koniecgry");
}

} // namespace

TEST(Ending, WithoutInputEveryPhaseRunsItsFullTimeWhateverTheFadeOption) {
  for (int fades_off_value : {0, 1}) {
    SCOPED_TRACE(fades_off_value);
    running_game g(console, fades_off_value);
    ASSERT_EQ(g.start_result, 0);
    begin_ending(g);
    std::vector<phase_run> runs = run_ending(g);
    std::vector<std::string> names;
    for (const phase_run& r : runs) names.push_back(r.name);
    EXPECT_EQ(names, (std::vector<std::string>{"faza1", "faza2", "faza3", "faza4", "faza5",
                                               "faza6", "faza7", "faza8", "faza9", "faza10"}));
    EXPECT_EQ(frames_in(runs, "faza1"), 21); // fps + 1 steps of the opening cross-fade
    EXPECT_EQ(frames_in(runs, "faza3"), 11); // fps / 2 + 1
    EXPECT_EQ(frames_in(runs, "faza5"), 11);
    EXPECT_EQ(frames_in(runs, "faza6"), 91);
    EXPECT_EQ(frames_in(runs, "faza8"), 11);
    EXPECT_EQ(frames_in(runs, "faza9"), 91);
    EXPECT_EQ(frames_in(runs, "faza10"), 1);
    EXPECT_EQ(state, "intro");
    EXPECT_EQ(tune.name, "intro.mod");
  }
}

TEST(Ending, AnEarlyKeyEndsTheFirstHoldOnlyAndTheSecondNeedsANewPress) {
  running_game g(console);
  ASSERT_EQ(g.start_result, 0);
  begin_ending(g);
  std::vector<phase_run> runs = run_ending(g, {3});
  EXPECT_EQ(frames_in(runs, "faza6"), 1);
  EXPECT_EQ(frames_in(runs, "faza9"), 91);
  EXPECT_EQ(state, "intro");

  running_game h(console);
  ASSERT_EQ(h.start_result, 0);
  begin_ending(h);
  // 21 + 1 + 11 + 1 + 11 frames lead to the first hold; after it 1 + 11 more to the second.
  runs = run_ending(h, {45 + 30, 45 + 31 + 12 + 40});
  EXPECT_EQ(frames_in(runs, "faza6"), 31);
  EXPECT_EQ(frames_in(runs, "faza9"), 41);
}

TEST(Ending, ATapEndsAHoldToo) {
  running_game g(console);
  ASSERT_EQ(g.start_result, 0);
  begin_ending(g);
  const int first = g.driver.frame();
  g.driver.tap(10, 10, 1, first + 50);
  std::vector<phase_run> runs = run_ending(g);
  EXPECT_EQ(frames_in(runs, "faza6"), 6);
}

TEST(Ending, CompositionsAndTheRightHandCopyOfTheSecondPicture) {
  struct layout_case {
    layout l;
    int right; // where the second copy of "end2.jpg" begins
  };
  const layout_case cases[] = {{console, 320 - 13},
                               {{3, 2, 320, 480}, 320 - 26},
                               {desktop, 800 - 32},
                               {wide, 224},
                               {portrait, 224},
                               {small, 164}};
  for (const layout_case& c : cases) {
    SCOPED_TRACE(std::to_string(c.l.width) + "x" + std::to_string(c.l.height));
    running_game g(c.l, 1);
    ASSERT_EQ(g.start_result, 0);
    begin_ending(g);
    EXPECT_EQ(ending_right_x(), c.right);
    const int s = c.l.scale;
    ASSERT_TRUE(g.driver.run_until([] { return phase == "faza6"; }, 100));
    g.driver.step(2);
    // B: end1 under end2 at the left and at R, end3 over the top-left corner.
    EXPECT_EQ(g.colour_at(2, 2), end_colours[2]);
    EXPECT_EQ(g.colour_at(2, 50 * s), end_colours[1]);
    EXPECT_EQ(g.colour_at(c.l.width - 2, c.l.height - 2), end_colours[0]);
    if (c.right < c.l.width) {
      EXPECT_EQ(g.colour_at(c.right, 2), end_colours[1]);
      EXPECT_EQ(g.colour_at(c.right - 1, 2), end_colours[0]);
    }
    g.driver.key_press(SDLK_SPACE);
    ASSERT_TRUE(g.driver.run_until([] { return phase == "faza9"; }, 100));
    g.driver.step(2);
    // C: end4 instead of end3.
    EXPECT_EQ(g.colour_at(2, 60 * s), end_colours[3]);
    if (c.right < c.l.width) {
      EXPECT_EQ(g.colour_at(c.right, 2), end_colours[1]);
    }
  }
}

TEST(Ending, ShippedPicturesMakeTheCompositions) {
  const std::vector<std::string> sets = shipped_sets();
  if (sets.empty()) GTEST_SKIP() << "the shipped media sets have not landed";
  for (const std::string& set : sets) {
    SCOPED_TRACE(set);
    shipped_game g(set);
    ASSERT_EQ(g.start_result, 0);
    g.driver.step();
    enter_ending();
    ASSERT_TRUE(g.driver.run_until([] { return phase == "faza6"; }, 100));
    g.driver.step();
    const int r = ending_right_x();
    ASSERT_NE(pic_end[1].surface, nullptr);
    // The right-hand copy of "end2.jpg" stands at R, unless "end3.jpg" covers that spot.
    const int y = pic_end[1].h - 2;
    if (r + 1 < screen_width() && (y >= pic_end[2].h || r + 1 >= pic_end[2].w)) {
      EXPECT_EQ(g.driver.pixel(r + 1, y), surface_rgb(pic_end[1].surface, 1, y));
    }
    g.save(set, "ending-b");
    g.press(SDLK_SPACE);
    ASSERT_TRUE(g.driver.run_until([] { return phase == "faza9"; }, 100));
    g.driver.step();
    g.save(set, "ending-c");
  }
}
