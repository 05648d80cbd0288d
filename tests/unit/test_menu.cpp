// The main menu: its opening phases, keys and taps on the six items, the new-game question and
// the menu music.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/screens.h"
#include "screens_fixture.h"

using namespace screens_fixture;

namespace {

// Where item k of the menu stands on the layout in use.
line_box item_box(int k) {
  // Items are laid out at x = 80*s on the 600- and 272-high screens and 40*s elsewhere, one 30*s
  // row apart from 20*s down; with s = 1, item 3 ("Options") starts at y = 20 + 90 = 110. The box
  // is measured with font12, so its width and centre follow the item text, which is what taps aim
  // at.
  const int s = scale;
  const int h = screen_height();
  const char* texts[6] = {"New game", "Continue", "How to play", "Options", "Credits", "Exit"};
  const float x = static_cast<float>((h == 600 || h == 272) ? 80 * s : 40 * s);
  return measure(font12, texts[k], x, static_cast<float>(20 * s + 30 * s * k));
}

// Checks all six items and not just the chosen one, so a second highlighted item or a missing
// normal glyph also fails; it returns false at the first item that does not match.
bool only_item_highlighted(const running_game& g, int chosen) {
  for (int k = 0; k < 6; k++) {
    line_box b = item_box(k);
    if (g.first_glyph(b.x, b.y) != (k == chosen ? glyph_highlight : glyph_normal)) return false;
  }
  return true;
}

} // namespace

TEST(Menu, StartUpEntersTheMenuOverTheLoadingPicture) {
  running_game g(console);
  ASSERT_EQ(g.start_result, 0);
  EXPECT_EQ(state, "intro");
  EXPECT_EQ(phase, "faza1");
  EXPECT_EQ(tune.name, "intro.mod");
  g.driver.step();
  // White slides and fades in from the top left over the loading picture...
  EXPECT_GT(g.driver.pixel(2, 2) & 0xff, loading_colour & 0xff);
  // One frame in, the slide has brightened the top-left corner but not yet reached the
  // bottom-right one, which still shows the loading picture.
  EXPECT_EQ(g.colour_at(318, 238), loading_colour);
  // ...until it fills the screen, and the title picture follows.
  g.driver.step(9);
  EXPECT_EQ(g.colour_at(318, 238), 0xffffffu);
  EXPECT_EQ(phase, "faza1");
  // Twelve more frames, 22 in all, bring the opening to "faza3" with the title picture across the
  // screen.
  g.driver.step(12);
  EXPECT_EQ(phase, "faza3");
  EXPECT_EQ(g.colour_at(318, 238), title_colour);
}

TEST(Menu, OpeningRunsItsFivePhasesInOrderThenShowsTheItems) {
  running_game g(console);
  ASSERT_EQ(g.start_result, 0);
  EXPECT_EQ(state, "intro");
  std::vector<std::string> seen{phase};
  // The bound of 40 frames only keeps the loop finite: if "faza5" never comes, the comparison of
  // the phases seen fails below.
  for (int i = 0; i < 40; i++) {
    g.driver.step();
    if (phase != seen.back()) seen.push_back(phase);
    if (phase == "faza5") {
      // white slide 10 + 1 steps, title slide 10 + 1, one frame, blinds 6 + 1
      EXPECT_EQ(i + 1, 30);
      break;
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"faza1", "faza2", "faza3", "faza4", "faza5"}));
  // Items are first drawn in the frame after "faza5" starts; item 0 is highlighted and the corner
  // shows the title picture behind the menu.
  g.driver.step();
  EXPECT_TRUE(only_item_highlighted(g, 0));
  EXPECT_EQ(g.colour_at(2, 2), title_colour);
}

TEST(Menu, WithFadesOffTheMenuIsCompleteInTheFirstFrame) {
  running_game g(console, 1);
  ASSERT_EQ(g.start_result, 0);
  g.driver.step();
  EXPECT_EQ(phase, "faza5");
  EXPECT_TRUE(only_item_highlighted(g, 0));
}

TEST(Menu, HighlightStopsAtBothEndsWithoutAClick) {
  running_game g(console, 1);
  ASSERT_EQ(g.start_result, 0);
  g.driver.step();
  // Each press is preceded by silence_click, so click_heard reports that press alone; Up on item 0
  // changes nothing and makes no sound.
  silence_click();
  g.press(SDLK_UP);
  EXPECT_EQ(selection, 0);
  EXPECT_FALSE(click_heard());

  // Five Downs walk from item 0 to item 5, each with a click; the sixth Down is refused silently,
  // like Up at the top.
  for (int k = 1; k <= 5; k++) {
    silence_click();
    g.press(SDLK_DOWN);
    EXPECT_EQ(selection, k);
    EXPECT_TRUE(click_heard());
  }
  EXPECT_TRUE(only_item_highlighted(g, 5));
  silence_click();
  g.press(SDLK_DOWN);
  EXPECT_EQ(selection, 5);
  EXPECT_FALSE(click_heard());
}

TEST(Menu, DownAndConfirmHeldTogetherOnlyMoveTheHighlight) {
  running_game g(console);
  ASSERT_EQ(g.start_result, 0);
  // Both pressed while the opening runs: the menu sees them held together in "faza3".
  g.driver.key_down(SDLK_DOWN);
  g.driver.key_down(SDLK_RETURN, 2);
  ASSERT_TRUE(g.run_to_phase("faza4"));
  // The Down took effect while the opening ran, but with Return still held the confirm is not
  // acted on.
  EXPECT_EQ(selection, 1);
  EXPECT_EQ(state, "intro");
  g.driver.step(3);
  EXPECT_EQ(selection, 1); // the hold keeps both quiet
  EXPECT_EQ(state, "intro");
  // Releasing Down ends the hold; the confirm still held chooses "Continue".
  g.driver.key_up(SDLK_DOWN);
  g.run_to_phase("faza5", 20);
  g.driver.step(2);
  EXPECT_EQ(current_level, 1);
  EXPECT_EQ(state, "gra");
}

TEST(Menu, ItemsChosenByKeyLeadToTheirScreens) {
  struct item_case {
    int downs;
    const char* state_after;
  };
  // The Downs are counted from item 0, so 1 chooses "Continue", which enters "gra".
  const item_case cases[] = {{1, "gra"}, {2, "howtoplay"}, {3, "options"}, {4, "credits"}};
  for (const item_case& c : cases) {
    SCOPED_TRACE(c.state_after);
    running_game g(console, 1);
    ASSERT_EQ(g.start_result, 0);
    g.driver.step();
    for (int i = 0; i < c.downs; i++) g.press(SDLK_DOWN);
    silence_click();
    g.press(SDLK_RETURN);
    EXPECT_TRUE(click_heard());
    EXPECT_EQ(state, c.state_after);
    EXPECT_EQ(current_level, 1); // Continue without a saved game plays level 1
  }
}

TEST(Menu, ExitByKeyOrTapEndsTheMainLoop) {
  for (bool by_tap : {false, true}) {
    SCOPED_TRACE(by_tap ? "tap" : "key");
    running_game g(console, 1);
    ASSERT_EQ(g.start_result, 0);
    g.driver.step();
    // Both ways reach Exit; in either case the step after the choice stops the driver while the
    // state stays "intro".
    if (by_tap) {
      line_box b = item_box(5);
      g.driver.tap(b.cx(), b.cy());
    } else {
      for (int i = 0; i < 5; i++) g.press(SDLK_DOWN);
      g.driver.key_press(SDLK_RETURN);
    }
    g.driver.step();
    EXPECT_FALSE(g.driver.running());
    EXPECT_EQ(state, "intro");
  }
}

// A real mouse sends hundreds of motion events a second: the key and the click among them are
// acted on in the very next frame (each motion event used to take a frame of its own).
TEST(Menu, KeysAndClicksAmongPointerMotionAreActedOnAtOnce) {
  running_game g(desktop, 1);
  ASSERT_EQ(g.start_result, 0);
  // Each key and mouse event below is sent between motion events, and one step must be enough for
  // it to take effect.
  g.driver.step();
  for (int down = 1; down <= 2; down++) {
    g.driver.motion(100);
    g.driver.key_down(SDLK_DOWN);
    g.driver.motion(100);
    g.driver.step();
    EXPECT_EQ(selection, down);
    g.driver.motion(100);
    g.driver.key_up(SDLK_DOWN);
    g.driver.motion(100);
    g.driver.step();
    // A zero hold after the key-up shows the release was read in the same step despite the motion
    // around it.
    EXPECT_EQ(input.hold, 0) << "the release was read";
  }
  line_box b = item_box(3);
  g.driver.motion(100);
  g.driver.mouse_down(b.cx(), b.cy());
  g.driver.motion(100);
  g.driver.step();
  EXPECT_EQ(state, "options");
}

TEST(Menu, EscapeGoesToExitAndTheConfirmButtonLeaves) {
  running_game g(console, 1);
  ASSERT_EQ(g.start_result, 0);
  g.driver.step();
  // Escape from item 1 jumps straight to Exit with a click; a second Escape there is silent, and
  // only Return then ends the loop.
  g.press(SDLK_DOWN);
  silence_click();
  g.press(SDLK_ESCAPE);
  EXPECT_TRUE(click_heard());
  EXPECT_EQ(selection, 5);
  EXPECT_TRUE(only_item_highlighted(g, 5));
  EXPECT_TRUE(g.driver.running()) << "Escape only goes to Exit";
  silence_click();
  g.press(SDLK_ESCAPE); // already there: nothing more, not even a click
  EXPECT_FALSE(click_heard());
  g.driver.key_press(SDLK_RETURN);
  g.driver.step();
  EXPECT_FALSE(g.driver.running());
}

TEST(Menu, QuestionAnsweredWithYNOrEscape) {
  struct Case { int sym; bool yes; };
  for (Case c : {Case{SDLK_y, true}, Case{SDLK_n, false}, Case{SDLK_ESCAPE, false}}) {
    SCOPED_TRACE(c.sym);
    // The third argument gives a saved game at level 7, as NewGameAsksOnlyWhenAGameIsSaved checks,
    // so Return on "New game" asks the question; Y starts level 1, while N and Escape go back to
    // the menu and keep level 7.
    running_game g(console, 1, 7);
    ASSERT_EQ(g.start_result, 0);
    g.driver.step();
    g.press(SDLK_RETURN);
    ASSERT_EQ(phase, "areyou_faza2");
    g.driver.step();
    g.press(c.sym);
    EXPECT_EQ(state, c.yes ? "gra" : "intro");
    EXPECT_EQ(current_level, c.yes ? 1 : 7);
  }
}

TEST(Menu, ATapChoosesItsItemAtOnce) {
  running_game g(desktop, 1);
  ASSERT_EQ(g.start_result, 0);
  g.driver.step();
  // A tap on "Options" chooses it in the next step, with a click, without first moving the
  // highlight there.
  line_box b = item_box(3);
  silence_click();
  g.driver.tap(b.cx(), b.cy());
  g.driver.step();
  EXPECT_EQ(state, "options");
  EXPECT_TRUE(click_heard());
}

TEST(Menu, ATapHeldThroughTheOpeningChoosesWhenTheItemsAppearAndKeepsTheNewScreensTransition) {
  running_game g(console);
  ASSERT_EQ(g.start_result, 0);
  line_box b = item_box(3);
  // The press is held from the very start; it is acted on in frame 23, the single frame of
  // "faza3", once the items can be hit.
  g.driver.mouse_down(b.cx(), b.cy());
  ASSERT_TRUE(g.driver.run_until([] { return state != "intro"; }, 40));
  EXPECT_EQ(g.driver.frame(), 23); // the one frame of "faza3"
  EXPECT_EQ(state, "options");
  EXPECT_EQ(phase, "faza1");
  // The options' opening lines, not the menu's blinds.
  EXPECT_EQ(screen_fade.type, 8);
  EXPECT_EQ(screen_fade.frames, 20);
}

TEST(Menu, NewGameAsksOnlyWhenAGameIsSaved) {
  {
    running_game g(console, 1);
    ASSERT_EQ(g.start_result, 0);
    g.driver.step();
    // With no saved game, "New game" goes straight to play at level 1; with level 7 saved it asks,
    // starts on YES and leaves the level alone until answered.
    g.press(SDLK_RETURN);
    EXPECT_EQ(state, "gra");
    EXPECT_EQ(current_level, 1);
  }
  {
    running_game g(console, 1, 7);
    ASSERT_EQ(g.start_result, 0);
    ASSERT_EQ(current_level, 7);
    g.driver.step();
    g.press(SDLK_RETURN);
    EXPECT_EQ(state, "intro");
    EXPECT_EQ(phase, "areyou_faza2");
    EXPECT_EQ(selection, 0);
    EXPECT_EQ(current_level, 7);
  }
}

TEST(Menu, QuestionAnswersWrapAndYesStartsLevelOne) {
  running_game g(console, 1, 7);
  ASSERT_EQ(g.start_result, 0);
  g.driver.step();
  g.press(SDLK_RETURN);
  ASSERT_EQ(phase, "areyou_faza2");
  g.driver.step(); // the frame that prepared the question still showed the menu
  const int s = scale;
  // YES starts at 114*s on this layout, NO 64*s to its right, both on the row at 96*s.
  const int yes_x = 114 * s, no_x = yes_x + 64 * s, row = 96 * s;
  EXPECT_EQ(g.first_glyph(yes_x, row), glyph_highlight);
  EXPECT_EQ(g.first_glyph(no_x, row), glyph_normal);

  g.press(SDLK_LEFT); // Left on YES wraps to NO
  EXPECT_EQ(selection, 1);
  EXPECT_EQ(g.first_glyph(yes_x, row), glyph_normal);
  EXPECT_EQ(g.first_glyph(no_x, row), glyph_highlight);
  g.press(SDLK_RIGHT); // Right on NO wraps back to YES
  EXPECT_EQ(selection, 0);

  g.press(SDLK_RETURN);
  EXPECT_EQ(current_level, 1);
  EXPECT_EQ(state, "gra");
}

TEST(Menu, QuestionNoReplaysTheOpeningWithTheMusicGoingOn) {
  running_game g(console, 0, 7);
  ASSERT_EQ(g.start_result, 0);
  ASSERT_TRUE(g.run_to_phase("faza5"));
  g.press(SDLK_RETURN);
  ASSERT_TRUE(g.run_to_phase("areyou_faza2", 5));
  // Halting the music here means a playing track afterwards could only come from a restart; the
  // check below expects none.
  Mix_HaltMusic(); // a restart of "intro.mod" would make it play again
  // Right moves from YES to NO, so Return answers no and the opening starts over from "faza1" at
  // level 7.
  g.press(SDLK_RIGHT);
  silence_click();
  g.driver.key_press(SDLK_RETURN);
  g.driver.step();
  EXPECT_TRUE(click_heard());
  EXPECT_EQ(state, "intro");
  EXPECT_EQ(phase, "faza1");
  EXPECT_EQ(current_level, 7);
  EXPECT_EQ(tune.name, "intro.mod");
  EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST(Menu, QuestionTapOnYesOrNo) {
  for (int answer : {0, 1}) {
    SCOPED_TRACE(answer);
    running_game g(console, 1, 7);
    ASSERT_EQ(g.start_result, 0);
    g.driver.step();
    g.press(SDLK_RETURN);
    ASSERT_EQ(phase, "areyou_faza2");
    // The tap goes to the centre of the measured YES or NO box; YES starts level 1, NO returns to
    // the menu with level 7 kept.
    line_box b = measure(font12, answer == 0 ? "YES" : "NO",
                         static_cast<float>(114 + 64 * answer), 96);
    g.driver.tap(b.cx(), b.cy());
    g.driver.step();
    EXPECT_EQ(state, answer == 0 ? "gra" : "intro");
    EXPECT_EQ(current_level, answer == 0 ? 1 : 7);
  }
}

TEST(Menu, QuestionLayoutPerScreen) {
  struct layout_case {
    layout l;
    int yes_x; // in scaled units
  };
  // YES positions differ per layout; the question text and the pixel just left of YES, which must
  // show the title picture, are checked at the same scaled rows.
  const layout_case cases[] = {
      {console, 114}, {desktop, 155}, {wide, 190}, {portrait, 72}, {small, 82}};
  for (const layout_case& c : cases) {
    SCOPED_TRACE(c.l.height);
    running_game g(c.l, 1, 3);
    ASSERT_EQ(g.start_result, 0);
    g.driver.step();
    g.press(SDLK_RETURN);
    ASSERT_EQ(phase, "areyou_faza2");
    g.driver.step();
    const int s = c.l.scale;
    EXPECT_EQ(question_yes_x(), c.yes_x * s);
    EXPECT_EQ(g.first_glyph(c.yes_x * s, 96 * s), glyph_highlight);
    EXPECT_EQ(g.colour_at(c.yes_x * s - 1, 96 * s + 3 * s), title_colour);
    EXPECT_EQ(g.first_glyph((c.yes_x + 64) * s, 96 * s), glyph_normal);
    // "ARE YOU SURE???" centred on the second line
    line_box sure = measure(font12, "ARE YOU SURE???", 0, static_cast<float>(52 * s));
    // The question line is centred: its x is half of the screen width less the text width.
    const int x = (c.l.width - sure.w) / 2;
    EXPECT_EQ(g.first_glyph(x, 52 * s), glyph_normal);
    EXPECT_EQ(g.colour_at(x - 1, 52 * s + 3 * s), title_colour);
  }
}

TEST(Menu, ReturningFromPlayRestartsTheMenuMusicAndFromOptionsItDoesNot) {
  running_game g(console, 1);
  ASSERT_EQ(g.start_result, 0);
  g.driver.step();
  ASSERT_EQ(tune.name, "intro.mod");
  ASSERT_EQ(Mix_PlayingMusic(), 1);

  // Options and back: the running track is left alone.
  Mix_HaltMusic();
  for (int i = 0; i < 3; i++) g.press(SDLK_DOWN);
  g.press(SDLK_RETURN);
  ASSERT_EQ(state, "options");
  for (int i = 0; i < 3; i++) g.press(SDLK_DOWN);
  g.press(SDLK_RETURN);
  EXPECT_EQ(state, "intro");
  EXPECT_EQ(tune.name, "intro.mod");
  EXPECT_EQ(Mix_PlayingMusic(), 0);

  // Play has its own track; coming back (as its save-and-quit does) starts "intro.mod" again.
  g.press(SDLK_DOWN); // "Continue"
  g.press(SDLK_RETURN);
  ASSERT_EQ(state, "gra");
  EXPECT_NE(tune.name, "intro.mod");
  g.driver.step(5);
  Mix_HaltMusic();
  // enter_menu is called directly, the way leaving play returns to the menu; the next frame must
  // set "intro.mod" playing again.
  enter_menu();
  g.driver.step();
  EXPECT_EQ(tune.name, "intro.mod");
  EXPECT_EQ(Mix_PlayingMusic(), 1);
}

TEST(Menu, ShippedFontsShowTheItemsAndTheQuestionInTheirStyles) {
  const std::vector<std::string> sets = shipped_sets();
  // Without the shipped media sets there is nothing to draw with, so the test is skipped rather
  // than failed.
  if (sets.empty()) GTEST_SKIP() << "the shipped media sets have not landed";
  const char* texts[6] = {"New game", "Continue", "How to play", "Options", "Credits", "Exit"};
  for (const std::string& set : sets) {
    SCOPED_TRACE(set);
    shipped_game g(set, 5);
    ASSERT_EQ(g.start_result, 0);
    g.driver.step();
    ASSERT_EQ(phase, "faza5");
    // With "Continue" highlighted, each item is checked to be drawn in its own style and not in
    // the other one, the last argument of glyph_shown choosing the style.
    g.press(SDLK_DOWN);
    for (int k = 0; k < 6; k++) {
      line_box b = item_box(k);
      EXPECT_TRUE(glyph_shown(g.driver, font12, texts[k], b.x, b.y, k == 1 ? 1 : 0)) << k;
      EXPECT_FALSE(glyph_shown(g.driver, font12, texts[k], b.x, b.y, k == 1 ? 0 : 1)) << k;
    }
    g.save(set, "menu");
    // Back up to "New game" and confirm, which asks the question for this game.
    g.press(SDLK_UP);
    g.press(SDLK_RETURN);
    g.driver.step();
    ASSERT_EQ(phase, "areyou_faza2");
    const int s = scale;
    EXPECT_TRUE(glyph_shown(g.driver, font12, "YES", question_yes_x(), 96 * s, 1));
    EXPECT_TRUE(glyph_shown(g.driver, font12, "NO", question_yes_x() + 64 * s, 96 * s, 0));
    line_box sure = measure(font12, "ARE YOU SURE???", 0, 0);
    // The first letter of the centred question stands for the whole line, at the same centring as
    // in QuestionLayoutPerScreen.
    EXPECT_TRUE(glyph_shown(g.driver, font12, "A", (screen_width() - sure.w) / 2, 52 * s, 0));
    g.save(set, "question");
  }
}
