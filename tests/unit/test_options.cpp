// The options screen: its opening, the volume rows and their limits, the third row (fade effects
// or full screen), and leaving through "Exit", which saves and applies the options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/screens.h"
#include "screens_fixture.h"

using namespace screens_fixture;

namespace {

// From the live menu to the options screen by keys.
void open_options(running_game& g) {
  g.run_to_phase("faza5");
  g.driver.step();
  for (int i = 0; i < 3; i++) g.press(SDLK_DOWN);
  g.press(SDLK_RETURN);
}

int column() {
  const int h = screen_height();
  return (h == 600 || h == 272) ? 80 * scale : 36 * scale;
}

// The "<" and ">" of a volume row (row 1 music, row 2 effects).
line_box arrow_box(int row, bool right) {
  const float x = static_cast<float>(column() + (right ? 112 : 72) * scale);
  return measure(font10, right ? ">" : "<", x, static_cast<float>((10 + 20 * row) * scale));
}

line_box row3_value_box() {
  const int h = screen_height();
  const int x = h == 600 ? 168 * scale : (h == 272 ? 180 * scale : 130 * scale);
  return measure(font10, "YES", static_cast<float>(x), static_cast<float>(70 * scale));
}

line_box row3_label_box() {
  const char* label = screen_height() == 600 ? "FullScreen:" : "Fade effects";
  return measure(font10, label, static_cast<float>(column()), static_cast<float>(70 * scale));
}

line_box exit_box() {
  return measure(font12, "Exit", static_cast<float>(column()), static_cast<float>(170 * scale));
}

} // namespace

TEST(Options, OpeningRunsItsPhasesThenShowsTheRows) {
  running_game g(console);
  ASSERT_EQ(g.start_result, 0);
  open_options(g);
  ASSERT_EQ(state, "options");
  EXPECT_EQ(selection, 1);
  std::vector<std::string> seen{phase};
  int frames = 0;
  while (phase != "faza4" && frames < 60) {
    g.driver.step();
    frames++;
    if (phase != seen.back()) seen.push_back(phase);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"faza1", "faza2", "faza3", "faza4"}));
  // opening lines 20 + 1 steps (one of them already run in the frame of the choice), one
  // frame, blinds 10 + 1
  EXPECT_EQ(frames, 20 + 1 + 11);
  g.driver.step();
  const int s = scale;
  EXPECT_EQ(g.first_glyph(column(), 30 * s), glyph_highlight); // "Music Vol:"
  EXPECT_EQ(g.first_glyph(column(), 50 * s), glyph_normal);    // "Sfx Vol:"
  EXPECT_EQ(g.first_glyph(column(), 70 * s), glyph_normal);    // "Fade effects"
  EXPECT_EQ(g.first_glyph(130 * s, 70 * s), glyph_normal);     // its "YES"
  EXPECT_EQ(g.first_glyph(column() + 72 * s, 30 * s), glyph_highlight); // "<" of music
  EXPECT_EQ(g.first_glyph(column() + 112 * s, 50 * s), glyph_normal);   // ">" of effects
  EXPECT_EQ(g.first_glyph(column(), 170 * s), glyph_normal);            // "Exit"
}

TEST(Options, ATapOnExitHeldThroughTheOpeningLeavesWithTheMenusTransition) {
  running_game g(console);
  ASSERT_EQ(g.start_result, 0);
  open_options(g);
  line_box b = exit_box();
  g.driver.mouse_down(b.cx(), b.cy());
  ASSERT_TRUE(g.driver.run_until([] { return state != "options"; }, 40));
  EXPECT_EQ(state, "intro");
  EXPECT_EQ(screen_fade.type, 4); // the menu's white slide, not the options' blinds
  EXPECT_EQ(screen_fade.frames, 10);
}

TEST(Options, WithFadesOffTheRowsShowInTheFirstFrame) {
  running_game g(console, 1);
  ASSERT_EQ(g.start_result, 0);
  open_options(g);
  g.driver.step();
  EXPECT_EQ(phase, "faza4");
  EXPECT_EQ(g.first_glyph(column(), 30 * scale), glyph_highlight);
}

TEST(Options, VolumesStepWithinZeroToEightAndTheLimitsAreSilent) {
  struct volume_case {
    int row;        // 1 music, 2 effects
    bool by_tap;
  };
  const volume_case cases[] = {{1, false}, {2, false}, {1, true}, {2, true}};
  for (const volume_case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + (c.by_tap ? " tap" : " key"));
    running_game g(console, 1);
    ASSERT_EQ(g.start_result, 0);
    open_options(g);
    g.driver.step();
    if (c.row == 2) g.press(SDLK_DOWN);
    int& volume = c.row == 1 ? music_vol : sfx_vol;
    auto step = [&](bool right) {
      silence_click();
      if (c.by_tap) {
        line_box b = arrow_box(c.row, right);
        g.tap(b.cx(), b.cy());
      } else {
        g.press(right ? SDLK_RIGHT : SDLK_LEFT);
      }
      return click_heard();
    };
    const int start = volume;
    for (int v = start + 1; v <= 8; v++) {
      EXPECT_TRUE(step(true));
      EXPECT_EQ(volume, v);
    }
    EXPECT_FALSE(step(true));
    EXPECT_EQ(volume, 8);
    for (int v = 7; v >= 0; v--) {
      EXPECT_TRUE(step(false));
      EXPECT_EQ(volume, v);
    }
    EXPECT_FALSE(step(false));
    EXPECT_EQ(volume, 0);
    // A confirm on a volume row does nothing.
    silence_click();
    g.press(SDLK_RETURN);
    EXPECT_FALSE(click_heard());
    EXPECT_EQ(state, "options");
    EXPECT_EQ(volume, 0);
    // Nothing is written before "Exit".
    EXPECT_EQ(g.folder.read("opt.tll"), "5 8 0 1 1");
  }
}

TEST(Options, UpOnTheFirstRowAndDownOnExitDoNothing) {
  running_game g(console, 1);
  ASSERT_EQ(g.start_result, 0);
  open_options(g);
  g.driver.step();
  silence_click();
  g.press(SDLK_UP);
  EXPECT_EQ(selection, 1);
  EXPECT_FALSE(click_heard());
  for (int r = 2; r <= 4; r++) {
    g.press(SDLK_DOWN);
    EXPECT_EQ(selection, r);
  }
  silence_click();
  g.press(SDLK_DOWN);
  EXPECT_EQ(selection, 4);
  EXPECT_FALSE(click_heard());
  EXPECT_EQ(g.first_glyph(column(), 170 * scale), glyph_highlight);
}

TEST(Options, FadeEffectsToggleSilentlyByKeyOrByATapOnTheValueOnly) {
  running_game g(console);
  ASSERT_EQ(g.start_result, 0);
  open_options(g);
  g.run_to_phase("faza4");
  g.driver.step();
  ASSERT_EQ(fades_off, 0);
  g.press(SDLK_DOWN);
  g.press(SDLK_DOWN);
  ASSERT_EQ(selection, 3);

  silence_click();
  g.press(SDLK_RETURN);
  EXPECT_EQ(fades_off, 1);
  EXPECT_FALSE(click_heard());
  EXPECT_EQ(g.first_glyph(row3_value_box().x, 70 * scale), glyph_normal); // now "NO"

  silence_click();
  line_box v = row3_value_box();
  g.tap(v.cx(), v.cy());
  EXPECT_EQ(fades_off, 0);
  EXPECT_FALSE(click_heard());

  // On this layout the label "Fade effects" does not react to a tap.
  line_box l = row3_label_box();
  g.tap(l.x + 2, l.cy());
  EXPECT_EQ(fades_off, 0);
  EXPECT_EQ(fullscreen_changed, 0);
  EXPECT_EQ(state, "options");
}

TEST(Options, ExitSwitchesSoundOnAndWritesTheFileOnceWithWhatTheGameNowPlays) {
  for (bool by_tap : {false, true}) {
    SCOPED_TRACE(by_tap ? "tap" : "key");
    running_game g(console, 1);
    ASSERT_EQ(g.start_result, 0);
    open_options(g);
    g.driver.step();
    sound_on = 0; // as the play screen's sound control leaves it
    set_volumes(0, 0);
    g.press(SDLK_LEFT);
    g.press(SDLK_LEFT);
    g.press(SDLK_DOWN);
    g.press(SDLK_LEFT);
    ASSERT_EQ(g.folder.read("opt.tll"), "5 8 0 1 1");
    // Clicks here still sound at the old level.
    EXPECT_EQ(effects_level, 0);

    silence_click();
    if (by_tap) {
      line_box b = exit_box();
      g.driver.tap(b.cx(), b.cy());
      g.driver.step();
    } else {
      g.press(SDLK_DOWN);
      g.press(SDLK_DOWN);
      silence_click();
      g.driver.key_press(SDLK_RETURN);
      g.driver.step();
    }
    EXPECT_TRUE(click_heard());
    EXPECT_EQ(state, "intro");
    EXPECT_EQ(phase, "faza1");
    EXPECT_EQ(g.folder.read("opt.tll"), "3 7 0 1 1"); // the next start plays as this one now does
    EXPECT_EQ(sound_on, 1);
    EXPECT_EQ(music_level, 48);
    EXPECT_EQ(effects_level, 112);
  }
}

TEST(Options, FullScreenRowOnTheDesktopLayout) {
  running_game g(desktop, 1);
  ASSERT_EQ(g.start_result, 0);
  open_options(g);
  g.driver.step();
  const int s = scale;
  // Third row reads "FullScreen:" "NO"; a tap on the label toggles it as well as one on the value.
  EXPECT_EQ(g.first_glyph(column(), 70 * s), glyph_normal);
  EXPECT_EQ(g.first_glyph(168 * s, 70 * s), glyph_normal);
  line_box l = row3_label_box();
  g.tap(l.x + 2, l.cy());
  EXPECT_EQ(fullscreen, 1);
  EXPECT_EQ(fullscreen_changed, 1);
  line_box v = row3_value_box();
  g.tap(v.cx(), v.cy());
  EXPECT_EQ(fullscreen, 0);
  EXPECT_EQ(fullscreen_changed, 1);
  EXPECT_EQ(fades_off, 1); // untouched on this layout
}

TEST(Options, LeavingAfterAFullScreenToggleReopensTheDisplayAndReloadsEveryPicture) {
  running_game g(desktop, 1);
  ASSERT_EQ(g.start_result, 0);
  open_options(g);
  g.driver.step();
  line_box v = row3_value_box();
  g.tap(v.cx(), v.cy());
  ASSERT_EQ(fullscreen, 1);

  // New pictures in the folder: only a reload can bring them to the screen.
  const uint32_t new_title = 0x00ff00;
  write_plain_picture(g.folder, "intro.jpg", 800, 600, new_title);
  write_plain_picture(g.folder, "end1.jpg", 800, 600, new_title);
  write_plain_picture(g.folder, "bad.jpg", 96, 96, new_title);

  line_box e = exit_box();
  g.driver.tap(e.cx(), e.cy());
  g.driver.step();
  EXPECT_EQ(g.folder.read("opt.tll"), "5 8 1 1 1");
  EXPECT_EQ(fullscreen_changed, 0);
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(SDL_GetVideoSurface(), nullptr);
  EXPECT_NE(SDL_GetVideoSurface()->flags & SDL_FULLSCREEN, 0u);
  EXPECT_EQ(state, "intro");

  g.driver.step(2); // the suspended frame, then the menu again
  EXPECT_EQ(suspended, 0);
  EXPECT_EQ(phase, "faza5");
  EXPECT_EQ(g.colour_at(screen_width() - 2, screen_height() - 2), 0x00ff00u);
  for (sprite* p : {&pic_end[0], &pic_bad}) EXPECT_EQ(surface_rgb(p->surface, 1, 1), new_title);
  // The fonts came back too: the menu's first item is highlighted.
  EXPECT_EQ(g.first_glyph(80 * scale, 20 * scale), glyph_highlight);
}

TEST(Options, ShippedFontsShowTheRowsInTheirStyles) {
  const std::vector<std::string> sets = shipped_sets();
  if (sets.empty()) GTEST_SKIP() << "the shipped media sets have not landed";
  for (const std::string& set : sets) {
    SCOPED_TRACE(set);
    shipped_game g(set);
    ASSERT_EQ(g.start_result, 0);
    g.choose(3); // Options
    ASSERT_EQ(phase, "faza4");
    const int s = scale, x = column();
    const bool tall = screen_height() == 600;
    EXPECT_TRUE(glyph_shown(g.driver, font10, "Music Vol:", x, 30 * s, 1));
    EXPECT_TRUE(glyph_shown(g.driver, font10, "<", x + 72 * s, 30 * s, 1));
    EXPECT_TRUE(glyph_shown(g.driver, font10, "5", x + 94 * s, 30 * s, 1));
    EXPECT_TRUE(glyph_shown(g.driver, font10, ">", x + 112 * s, 30 * s, 1));
    EXPECT_TRUE(glyph_shown(g.driver, font10, "Sfx Vol:", x, 50 * s, 0));
    EXPECT_TRUE(glyph_shown(g.driver, font10, "8", x + 94 * s, 50 * s, 0));
    EXPECT_TRUE(glyph_shown(g.driver, font10, tall ? "FullScreen:" : "Fade effects", x, 70 * s, 0));
    EXPECT_TRUE(glyph_shown(g.driver, font10, "NO", row3_value_box().x, 70 * s, 0));
    EXPECT_TRUE(glyph_shown(g.driver, font12, "Exit", x, 170 * s, 0));
    g.save(set, "options");
  }
}
