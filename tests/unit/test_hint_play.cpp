// The hint on the play screen of every shipped layout: asked by every key, button and "?" area,
// its arrow blinking on a cell the level can still be won from, the lost-board message with the
// undos the rules count, the warning option in a file of its own, and no save touched. Pictures
// of each layout are saved for looking at (build/screens/ or KELVARO_SCREENS_DIR).
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/globals.h"
#include "core/settings.h"
#include "game/game_state.h"
#include "game/hint_play.h"
#include "game/play.h"
#include "game/rules/hint.h"
#include "gfx/display.h"
#include "gfx/sprite.h"
#include "screens_fixture.h"
#include "text/font.h"

namespace {

using kelvaro_test::game_driver;
using screens_fixture::shipped_game;

const std::vector<std::string> sets = {"desktop", "console", "portrait", "wide"};

// A place in the shipped levels where one step loses the level but leaves the marker free to go
// on: the first such step along the solver's solution, found afresh from whatever the levels are.
struct wrong_turn {
  int level = 0;
  std::string before; // the solution's steps that lead there
  int wrong = DIR_NONE;
};

bool can_move(const fast_board& f) {
  for (int dir = DIR_RIGHT; dir <= DIR_UP; dir++)
    if (fast_target(f, dir) >= 0) return true;
  return false;
}

wrong_turn find_wrong_turn() {
  wrong_turn t;
  for (int level = 1; level <= LEVEL_COUNT; level++) {
    fast_board f;
    if (!fast_from_level(f, levels.cells[level - 1])) continue;
    const std::string moves = solve(f).moves;
    for (size_t i = 0; i + 1 < moves.size(); i++) {
      for (int dir = DIR_RIGHT; dir <= DIR_UP; dir++) {
        int target = fast_target(f, dir);
        if (target < 0 || dir == letter_dir(moves[i])) continue;
        fast_board g = f;
        fast_step(g, target);
        if (can_move(g) && solve(g).outcome == SOLVE_UNSOLVABLE) {
          t.level = level;
          t.before = moves.substr(0, i);
          t.wrong = dir;
          return t;
        }
      }
      fast_step(f, fast_target(f, letter_dir(moves[i])));
    }
  }
  return t;
}

int key_of(int dir) {
  return dir == DIR_RIGHT ? SDLK_RIGHT : dir == DIR_LEFT ? SDLK_LEFT : dir == DIR_DOWN ? SDLK_DOWN : SDLK_UP;
}

void walk(game_driver& d, int dir) {
  d.run_until([] { return game.move_dir == DIR_NONE; }, 50);
  d.key_press(key_of(dir));
  d.step(2);
  d.run_until([] { return game.move_dir == DIR_NONE; }, 50);
}

void start_play(game_driver& d, int level) {
  d.run_until([] { return state != "intro" || phase == "faza5"; }, 500); // the menu at rest
  // Positions a layout's backdrop leaves alone keep what an earlier test's layout put there.
  pic_game.x = pic_game.y = pic_back.x = pic_back.y = 0;
  current_level = level;
  start_level();
  d.key_press(SDLK_SPACE);
  d.step(2);
  ASSERT_TRUE(d.run_until([] { return phase == "faza6"; }, 500));
}

// Whether the cell the marker would enter going dir shows that direction's arrow, pixel for
// pixel as the hint's picture holds it (its transparent pixels aside).
bool arrow_shown(const game_driver& d, int dir) {
  SDL_Surface* s = pic_hint[0].surface;
  if (!s) return false;
  int x, y, dx, dy;
  cell_of_marker(game, x, y);
  dir_delta(dir, dx, dy);
  float px, py;
  cell_pixel(game, x + dx, y + dy, px, py);
  const int n = game.cell_size(), left = (dir - 1) * n;
  int checked = 0;
  for (int j = 0; j < n; j++)
    for (int i = 0; i < n; i++) {
      if (screens_fixture::surface_raw(s, left + i, j) == s->format->colorkey) continue;
      if (screens_fixture::surface_rgb(s, left + i, j) != d.pixel(static_cast<int>(px) + i, static_cast<int>(py) + j))
        return false;
      checked++;
    }
  return checked > 0;
}

// The direction whose arrow shows within a few frames, or DIR_NONE.
int arrow_within(game_driver& d, int frames) {
  for (int i = 0; i < frames; i++) {
    for (int dir = DIR_RIGHT; dir <= DIR_UP; dir++)
      if (arrow_shown(d, dir)) return dir;
    d.step();
  }
  return DIR_NONE;
}

// Where the message bar stands: under the board on the 600-high screen, else over the board's
// half away from the marker.
void bar_place(int& x, int& y) {
  const sprite& bar = pic_hint[2];
  if (screen_height() == 600) {
    x = 60;
    y = 555;
    return;
  }
  int mx, my;
  cell_of_marker(game, mx, my);
  x = board_origin_x;
  y = my < 5 ? board_origin_y + 10 * game.cell_size() - bar.h : board_origin_y;
}

bool bar_shown(const game_driver& d) {
  SDL_Surface* s = pic_hint[2].surface;
  if (!s) return false;
  int bx, by;
  bar_place(bx, by);
  // The bar's top and bottom rows: the text stands between them.
  int checked = 0;
  for (int j : {0, s->h - 1})
    for (int i = 0; i < s->w; i++) {
      if (screens_fixture::surface_raw(s, i, j) == s->format->colorkey) continue;
      if (screens_fixture::surface_rgb(s, i, j) != d.pixel(bx + i, by + j)) return false;
      checked++;
    }
  return checked > 0;
}

// Whether the message says `text` in the font and style the bar uses for it (its first glyph
// where the centred line starts).
bool message_says(const game_driver& d, const std::string& whole, const std::string& short_form, int style) {
  int bx, by;
  bar_place(bx, by);
  const int room = pic_hint[2].w - 8 * scale;
  std::string text = whole;
  font* f = &font10;
  if (f->TextWidth(text.c_str()) > room) text = short_form;
  if (f->TextWidth(text.c_str()) > room) f = &font7;
  const int x = bx + (pic_hint[2].w - f->TextWidth(text.c_str())) / 2;
  const int y = by + (pic_hint[2].h - f->style_step) / 2;
  return screens_fixture::glyph_shown(d, *f, text.c_str(), x, y, style);
}

class HintOnEveryLayout : public ::testing::TestWithParam<std::string> {};

// H shows a step that keeps the level winnable; after a wrong turn the board says how many undos
// bring back a winnable board (the rules' own count), and after those undos a hint shows again.
TEST_P(HintOnEveryLayout, ArrowThenLostMessageThenUndo) {
  const std::string set = GetParam();
  shipped_game g(set);
  ASSERT_EQ(g.start_result, 0);
  const std::string opt_before = g.folder.read("opt.tll"), cont_before = g.folder.read("cont.tll");
  const wrong_turn t = find_wrong_turn();
  ASSERT_GT(t.level, 0) << "no level has a step that loses it";
  start_play(g.driver, t.level);
  for (char m : t.before) walk(g.driver, letter_dir(m));
  g.driver.step(30); // the bursts of the last step die down

  g.driver.key_press(SDLK_h);
  g.driver.step();
  const int dir = arrow_within(g.driver, 10);
  ASSERT_NE(dir, DIR_NONE) << "no arrow";
  g.save(set, "hint-arrow");
  fast_board f;
  ASSERT_TRUE(fast_from_board(f, game));
  ASSERT_GE(fast_target(f, dir), 0);
  fast_step(f, fast_target(f, dir));
  EXPECT_EQ(solve(f).outcome, SOLVE_SOLVED) << "the hinted step loses the level";
  g.driver.step(fps + 2);
  EXPECT_EQ(arrow_within(g.driver, 1), DIR_NONE) << "the arrow blinks for a second only";

  // The wrong turn, then one step more where the marker can go on.
  walk(g.driver, t.wrong);
  ASSERT_TRUE(fast_from_board(f, game));
  for (int d = DIR_RIGHT; d <= DIR_UP; d++) {
    int target = fast_target(f, d);
    if (target < 0) continue;
    fast_board next = f;
    fast_step(next, target);
    if (can_move(next)) {
      walk(g.driver, d);
      break;
    }
  }
  g.driver.step(30);
  EXPECT_FALSE(bar_shown(g.driver)) << "the warning is off: nothing is said unasked";
  const hint_answer want = find_hint(game, 100000000);
  ASSERT_EQ(want.kind, HINT_UNDO);
  g.driver.key_press(SDLK_h);
  g.driver.step(2);
  ASSERT_TRUE(g.driver.run_until([] { return !hint_working(); }, 40));
  g.driver.step();
  EXPECT_TRUE(bar_shown(g.driver));
  EXPECT_TRUE(message_says(g.driver, lost_message(HINT_UNDO, want.undos, false),
                           lost_message(HINT_UNDO, want.undos, true), 1));
  g.save(set, "hint-lost");

  // The undos it names (Ctrl+Z works on every layout), then a hint again.
  for (int i = 0; i < want.undos; i++) {
    g.driver.key_down(SDLK_z, -1, KMOD_LCTRL);
    g.driver.key_up(SDLK_z, g.driver.frame() + 1);
    g.driver.step(3);
  }
  EXPECT_FALSE(bar_shown(g.driver)) << "the message is about the board before the undos";
  g.driver.key_press(SDLK_h);
  g.driver.step();
  EXPECT_NE(arrow_within(g.driver, 10), DIR_NONE);
  // Hints change no save.
  EXPECT_EQ(g.folder.read("opt.tll"), opt_before);
  EXPECT_EQ(g.folder.read("cont.tll"), cont_before);
  EXPECT_FALSE(g.folder.exists("hint.tll"));
}

// Every way to ask: H, the console's SELECT, L and R, and a tap on the layout's "?" area.
TEST_P(HintOnEveryLayout, EveryKeyButtonAndTheQuestionMarkAsk) {
  const std::string set = GetParam();
  shipped_game g(set);
  ASSERT_EQ(g.start_result, 0);
  // The "?" areas of the layouts, as drawn beside the board.
  struct {
    const char* set;
    int x, y;
  } const taps[] = {{"desktop", 748 + 22, 100 + 16}, {"console", 244 + 36, 175 + 14},
                    {"portrait", 2 + 12, 265 + 16}, {"wide", 260 + 100, 240 + 15}};
  enum { KEY, BUTTON, TAP };
  struct {
    const char* name;
    int how, code;
  } const ways[] = {{"H", KEY, SDLK_h}, {"SELECT", BUTTON, 9}, {"L", BUTTON, 10}, {"R", BUTTON, 11}, {"?", TAP, 0}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    start_play(g.driver, 1);
    if (way.how == KEY) {
      g.driver.key_press(way.code);
    } else if (way.how == BUTTON) {
      g.driver.button_down(way.code);
      g.driver.button_up(way.code, g.driver.frame() + 1);
    } else {
      for (const auto& t : taps)
        if (set == t.set) g.driver.tap(t.x, t.y);
    }
    g.driver.step();
    EXPECT_NE(arrow_within(g.driver, 10), DIR_NONE);
  }
}

INSTANTIATE_TEST_SUITE_P(Sets, HintOnEveryLayout, ::testing::ValuesIn(sets));

// The warning: off unless hint.tll says 1; W (or the console's Y) switches it and writes the file
// at once, leaving opt.tll's five numbers alone; on, a losing step is named without a press.
TEST(HintWarning, OptionFileAndTheMessageUnasked) {
  struct {
    const char* bytes;
    int expect;
  } const files[] = {{nullptr, 0}, {"1", 1}, {"0", 0}, {"7", 0}, {"junk", 0}, {"99999999999999", 0}, {"1 1 1", 1}};
  for (const auto& file : files) {
    SCOPED_TRACE(file.bytes ? file.bytes : "(no file)");
    shipped_game g("console");
    ASSERT_EQ(g.start_result, 0);
    if (file.bytes) g.folder.write("hint.tll", file.bytes);
    start_play(g.driver, 1);
    EXPECT_EQ(warn_when_lost, file.expect);
  }

  shipped_game g("console");
  ASSERT_EQ(g.start_result, 0);
  const std::string opt_before = g.folder.read("opt.tll");
  const wrong_turn t = find_wrong_turn();
  ASSERT_GT(t.level, 0);
  start_play(g.driver, t.level);
  g.driver.key_press(SDLK_w);
  g.driver.step(2);
  EXPECT_EQ(warn_when_lost, 1);
  EXPECT_EQ(g.folder.read("hint.tll"), "1");
  EXPECT_EQ(g.folder.read("opt.tll"), opt_before);
  EXPECT_TRUE(message_says(g.driver, lost_message(SAYS_WARNING_ON, 0, false), lost_message(SAYS_WARNING_ON, 0, true), 0));
  g.save("console", "hint-warning-on");
  for (char m : t.before) walk(g.driver, letter_dir(m));
  g.driver.step(45);
  EXPECT_FALSE(bar_shown(g.driver)) << "nothing is lost yet";
  walk(g.driver, t.wrong);
  ASSERT_TRUE(g.driver.run_until([] { return !hint_working(); }, 40));
  g.driver.step();
  EXPECT_TRUE(bar_shown(g.driver));
  EXPECT_TRUE(message_says(g.driver, lost_message(HINT_UNDO, 1, false), lost_message(HINT_UNDO, 1, true), 1));
  g.save("console", "hint-warning-lost");
  // The console's Y switches it off again.
  g.driver.button_down(14);
  g.driver.button_up(14, g.driver.frame() + 1);
  g.driver.step(2);
  EXPECT_EQ(warn_when_lost, 0);
  EXPECT_EQ(g.folder.read("hint.tll"), "0");
}

} // namespace
