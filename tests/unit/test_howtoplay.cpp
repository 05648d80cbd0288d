// How to play: the ten phases, one page turned per key or tap, presses kept from a transition,
// and the layout of the rules pages and of the key list of each device profile.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "screens/screens.h"
#include "screens_fixture.h"

using namespace screens_fixture;

namespace {

void open_howtoplay(running_game& g) {
  g.run_to_phase("faza5");
  g.driver.step();
  g.press(SDLK_DOWN);
  g.press(SDLK_DOWN);
  g.press(SDLK_RETURN);
}

// How many frames each phase lasted, in the order they came.
struct phase_run {
  std::string name;
  int frames;
};

std::vector<phase_run> record(running_game& g, int frames) {
  std::vector<phase_run> runs;
  for (int i = 0; i < frames && state == "howtoplay"; i++) {
    g.driver.step();
    if (state != "howtoplay") break;
    if (runs.empty() || runs.back().name != phase)
      runs.push_back({phase, 1});
    else
      runs.back().frames++;
  }
  return runs;
}

} // namespace

TEST(HowToPlay, TenPhasesWithOnePagePerKey) {
  running_game g(console);
  ASSERT_EQ(g.start_result, 0);
  open_howtoplay(g);
  ASSERT_EQ(state, "howtoplay");
  std::vector<std::string> seen{phase};
  for (int i = 0; i < 200 && state == "howtoplay"; i++) {
    // A key on each page, once it has been shown for a few frames.
    if (phase == "faza4" || phase == "faza7" || phase == "faza10") {
      g.driver.step(3);
      ASSERT_EQ(phase, seen.back()); // the page waits
      silence_click();
      g.driver.key_press(SDLK_SPACE);
      g.driver.step();
      EXPECT_TRUE(click_heard());
      if (state != "howtoplay") break;
      seen.push_back(phase);
      continue;
    }
    g.driver.step();
    if (state == "howtoplay" && phase != seen.back()) seen.push_back(phase);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"faza1", "faza2", "faza3", "faza4", "faza5", "faza6",
                                            "faza7", "faza8", "faza9", "faza10"}));
  EXPECT_EQ(state, "intro");
  EXPECT_EQ(phase, "faza1");
}

TEST(HowToPlay, AKeyPressedDuringATransitionTurnsThePageAtOnce) {
  running_game g(console);
  ASSERT_EQ(g.start_result, 0);
  open_howtoplay(g);
  g.run_to_phase("faza3");
  g.driver.key_press(SDLK_SPACE);
  std::vector<phase_run> runs = record(g, 40);
  ASSERT_GE(runs.size(), 3u);
  EXPECT_EQ(runs[0].name, "faza3");
  EXPECT_EQ(runs[1].name, "faza4");
  EXPECT_EQ(runs[1].frames, 1); // left in its first frame
  EXPECT_EQ(runs[2].name, "faza5");
  // The next page waits for a new press.
  bool stopped_at_page_2 = false;
  for (const phase_run& r : runs)
    if (r.name == "faza7") stopped_at_page_2 = true;
  EXPECT_TRUE(stopped_at_page_2);
  EXPECT_EQ(runs.back().name, "faza7");
}

TEST(HowToPlay, WithFadesOffEachPageShowsAtOnceAndATapTurnsOnlyOne) {
  running_game g(console, 1);
  ASSERT_EQ(g.start_result, 0);
  open_howtoplay(g);
  g.driver.step();
  EXPECT_EQ(phase, "faza4");
  // A pointer held down for a long time turns one page only.
  g.driver.mouse_down(160, 120);
  g.driver.step(2);
  EXPECT_EQ(phase, "faza7");
  g.driver.step(30);
  EXPECT_EQ(phase, "faza7");
  g.driver.mouse_up(160, 120);
  g.driver.step();
  g.tap(100, 100);
  EXPECT_EQ(phase, "faza10");
  g.driver.button_down(12); // console A
  g.driver.step();
  EXPECT_EQ(state, "intro");
}

TEST(HowToPlay, RulesPagesAreJustifiedBetweenTheirBounds) {
  struct bounds_case {
    layout l;
    int a, b, top; // in scaled units
  };
  // The wide and the portrait screens keep their pages clear of the top edge.
  const bounds_case cases[] = {{console, 30, 180, 4},
                               {desktop, 80, 310, 40},
                               {wide, 112, 368, 40},
                               {portrait, 20, 220, 24}};
  for (const bounds_case& c : cases) {
    SCOPED_TRACE(c.l.height);
    running_game g(c.l, 1);
    ASSERT_EQ(g.start_result, 0);
    open_howtoplay(g);
    g.driver.step();
    ASSERT_EQ(phase, "faza4");
    const int s = c.l.scale;
    const int a = c.a * s, b = c.b * s, y = c.top * s;
    // The first line starts at a and, justified, ends at b.
    EXPECT_EQ(g.first_glyph(a, y), glyph_normal);
    EXPECT_EQ(g.colour_at(a - 1, y + 3 * s), title_colour);
    // The stretch is paid out in whole pixels, so its last fraction can leave the line one
    // pixel short of b - 1 (the gap after the last glyph).
    EXPECT_TRUE(g.colour_at(b - 2, y + 3 * s) == glyph_normal ||
                g.colour_at(b - 3, y + 3 * s) == glyph_normal);
    EXPECT_EQ(g.colour_at(b + 1, y + 3 * s), title_colour);
    // The two closing lines stand centred at 180 and 192.
    line_box l1 = measure(font7, "Click on the screen or press any", 0, 0);
    EXPECT_EQ(g.first_glyph((c.l.width - l1.w) / 2, 180 * s), glyph_normal);
    line_box l2 = measure(font7, "button key to continue", 0, 0);
    EXPECT_EQ(g.first_glyph((c.l.width - l2.w) / 2, 192 * s), glyph_normal);
  }
}

TEST(HowToPlay, KeyListOfEachDeviceProfile) {
  // Lines of page 3: "Keys: ", the dashes, a blank line, then one key per line.
  const std::map<int, int> keys_per_profile = {{0, 0}, {1, 4}, {2, 5}, {3, 4}, {4, 8}, {5, 3}};
  for (const auto& [profile, keys] : keys_per_profile) {
    SCOPED_TRACE(profile);
    layout l = console;
    l.profile = profile;
    running_game g(l, 1);
    ASSERT_EQ(g.start_result, 0);
    open_howtoplay(g);
    g.driver.step();
    g.press(SDLK_SPACE);
    g.press(SDLK_SPACE);
    ASSERT_EQ(phase, "faza10");
    const int x = 30, lines = keys == 0 ? 0 : 3 + keys;
    for (int i = 0; i < lines + 2; i++) {
      const int y = 4 + 12 * i;
      const bool text = i < lines && i != 2;
      EXPECT_EQ(g.first_glyph(x, y), text ? glyph_normal : title_colour) << "line " << i;
    }
    EXPECT_EQ(g.colour_at(x - 1, 7), title_colour);
    line_box l1 = measure(font7, "Click on the screen or press any", 0, 0);
    EXPECT_EQ(g.first_glyph((320 - l1.w) / 2, 180), glyph_normal);
  }
}

TEST(HowToPlay, KeyListStandsWhereEachLayoutPutsIt) {
  struct place_case {
    layout l;
    int x, top; // in scaled units
  };
  const place_case cases[] = {{desktop, 80, 40}, {wide, 80, 40}, {portrait, 20, 24}};
  for (place_case c : cases) {
    SCOPED_TRACE(c.l.height);
    c.l.profile = 3;
    running_game g(c.l, 1);
    ASSERT_EQ(g.start_result, 0);
    open_howtoplay(g);
    g.driver.step();
    g.press(SDLK_SPACE);
    g.press(SDLK_SPACE);
    ASSERT_EQ(phase, "faza10");
    const int s = c.l.scale, x = c.x * s, top = c.top * s;
    EXPECT_EQ(g.first_glyph(x, top), glyph_normal);
    EXPECT_EQ(g.colour_at(x - 1, top + 3 * s), title_colour);
    EXPECT_EQ(g.first_glyph(x, top + 12 * 6 * s), glyph_normal); // "X - undo move"
  }
}

TEST(HowToPlay, ShippedFontsShowTheThreePages) {
  const std::vector<std::string> sets = shipped_sets();
  if (sets.empty()) GTEST_SKIP() << "the shipped media sets have not landed";
  for (const std::string& set : sets) {
    SCOPED_TRACE(set);
    shipped_game g(set);
    ASSERT_EQ(g.start_result, 0);
    g.choose(2); // How to play
    ASSERT_EQ(phase, "faza4");
    const int s = scale;
    const bool tall = screen_height() == 600, wide = screen_height() == 272;
    const int a = (tall || wide) ? 80 * s : 30 * s, top = tall ? 40 * s : 4 * s;
    EXPECT_TRUE(glyph_shown(g.driver, font7, "Y", a, top, 0));
    g.save(set, "howtoplay-1");
    g.press(SDLK_SPACE);
    EXPECT_TRUE(glyph_shown(g.driver, font7, "W", a, top, 0));
    g.save(set, "howtoplay-2");
    g.press(SDLK_SPACE);
    const int x3 = (tall || wide) ? 80 * s : 30 * s, top3 = (tall || wide) ? 40 * s : 4 * s;
    EXPECT_TRUE(glyph_shown(g.driver, font7, "K", x3, top3, 0));
    line_box l2 = measure(font7, "button key to continue", 0, 0);
    EXPECT_TRUE(glyph_shown(g.driver, font7, "b", (screen_width() - l2.w) / 2, 192 * s, 0));
    g.save(set, "howtoplay-3");
  }
}
