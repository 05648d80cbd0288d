// A long run of seeded random input over every screen of the shipped desktop game: menus, the
// new-game question, options with full-screen toggles, how to play, credits, levels with steps,
// undo, restarts, questions, sound and volume keys, taps anywhere. The game must stay in a known
// state all the way and its memory must not grow. 3000 frames by default; KELVARO_SOAK_FRAMES
// sets another count (72000 frames are one hour of play).
#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/settings.h"
#include "driver.h"
#include "game/game_state.h"
#include "game/rules/rules.h"
#include "gfx/display.h"
#include "stand_in_levels.h"

#if defined(__SANITIZE_ADDRESS__)
#define KELVARO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELVARO_ASAN 1
#endif
#endif

using kelvaro_test::game_driver;
using kelvaro_test::game_folder;

namespace {

// Resident memory of this process, in kilobytes.
long resident_kb() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Seeded input that fits the screen on show, so that the run gets everywhere. In the menu the
// player picks an item to go for and walks the highlight there; in the options it changes
// things for a while and leaves; a level is played for a while, with undo, restarts, volume and
// sound keys and taps, and then left through the save-and-quit question. Now and then anything
// at all is pressed or tapped.
class random_player {
public:
  explicit random_player(unsigned seed) : rng(seed) {}
  // After a new start the player first continues where the saved game says.
  void started() { target = tours < 5 ? target : 1; }

  void act(game_driver& d) {
    if (busy > 0) {
      busy--;
      return;
    }
    busy = pick(0, 3); // a player does not press something every frame
    if (pick(0, 99) < 6) return anything(d);
    if (state == "gra" && phase == "faza6") return play(d);
    if (phase.compare(0, 8, "pytanie_") == 0 || phase == "areyou_faza2") return answer(d);
    if (state == "intro" && phase == "faza5") return menu(d);
    if (state == "options") return options(d);
    press(d, pick(0, 1) ? SDLK_RETURN : SDLK_SPACE); // how to play, credits, bad, ending: go on
  }

private:
  std::mt19937 rng;
  int busy = 0;
  int target = -1;      // the menu item the player is going for
  int tours = 0;        // items of the first tour of the menu taken
  int play_left = 0;    // actions left before the player quits the level
  int options_left = 0; // actions left before the player leaves the options

  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  void press(game_driver& d, int sym, int hold = 1) { d.key_press(sym, hold); }
  void button(game_driver& d, int b, int hold) {
    d.button_down(b);
    d.button_up(b, d.frame() + hold);
  }

  void play(game_driver& d) {
    static const int arrows[4] = {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT};
    if (play_left <= 0) play_left = pick(30, 300);
    if (--play_left == 0) return press(d, 'q'); // save and quit: the question follows
    const int roll = pick(0, 99);
    if (roll < 78) return press(d, arrows[pick(0, 3)], pick(1, 12)); // held keys step on
    if (roll < 84) return press(d, 'u');                              // undo
    if (roll < 86) return press(d, 'r');                              // restart question
    if (roll < 90) return button(d, pick(16, 17), 2);                 // volume up or down
    if (roll < 92) return press(d, 194);                              // sound on and off
    if (roll < 93) return press(d, '`');                              // minimize
    tap_anywhere(d);
  }

  void answer(game_driver& d) {
    if (pick(0, 9) < 3) return press(d, pick(0, 1) ? SDLK_LEFT : SDLK_RIGHT);
    press(d, 13); // confirm whichever is highlighted
  }

  void menu(game_driver& d) {
    if (target < 0) {
      // The first visits make a tour of the items, so that even a short run sees every screen;
      // then the items are picked at random: New game, Continue, How to play, Options,
      // Credits, Exit.
      static const int tour[5] = {3, 2, 4, 1, 0}; // the short screens first, then play
      static const int weights[6] = {15, 33, 15, 20, 11, 6};
      target = tours < 5 ? tour[tours++] : std::discrete_distribution<int>(weights, weights + 6)(rng);
    }
    if (selection < target) return press(d, SDLK_DOWN);
    if (selection > target) return press(d, SDLK_UP);
    target = -1;
    if (pick(0, 9) == 0) return tap_anywhere(d);
    press(d, SDLK_RETURN);
  }

  void options(game_driver& d) {
    if (options_left <= 0) options_left = pick(5, 40);
    if (--options_left > 0) {
      static const int keys[5] = {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_RETURN};
      static const int weights[5] = {15, 30, 20, 20, 15};
      // Confirming on the row below the volumes toggles full screen (or the fades).
      return press(d, keys[std::discrete_distribution<int>(weights, weights + 5)(rng)]);
    }
    options_left = 1; // walk down to "Exit", then confirm
    if (selection < 4) return press(d, SDLK_DOWN);
    options_left = 0;
    press(d, SDLK_RETURN);
  }

  void anything(game_driver& d) {
    switch (pick(0, 3)) {
    case 0: return press(d, pick(1, 322), pick(1, 20)); // any key symbol the media layer has
    case 1: return button(d, pick(0, 18), pick(1, 20));
    case 2: return tap_anywhere(d);
    default: return press(d, SDLK_ESCAPE);
    }
  }

  void tap_anywhere(game_driver& d) {
    d.tap(pick(0, screen_width() - 1), pick(0, screen_height() - 1), pick(1, 15));
  }
};

const std::set<std::string> screens = {"intro", "howtoplay", "options", "credits", "gra", "bad", "koniecgry"};

} // namespace

TEST(Soak, RandomPlayOverEveryScreenStaysSoundAndDoesNotGrow) {
  const std::string media = kelvaro_test::media_set("desktop");
  const char* env = std::getenv("KELVARO_SOAK_FRAMES");
  const long frames = env && std::atol(env) > 0 ? std::atol(env) : 3000;

  game_folder folder(media);
  if (!folder.exists("level.txt")) folder.write("level.txt", kelvaro_test::stand_in_levels());
  game_driver d;
  random_player player(20240611);
  long starts = 0, levels_started = 0, fullscreen_toggles = 0;
  std::map<std::string, long> frames_in;
  std::set<int> levels_seen;
  long rss_start = 0, rss_peak = 0;
  std::vector<long> rss_along; // at every eighth of the run
  int last_fullscreen = -1;
  std::string last_phase;
  {
    kelvaro_test::stderr_capture quiet; // the game's own remarks (minimize, and the like)
    for (long f = 0; f < frames; f++) {
      if (!d.running()) { // the menu's Exit ended the game: start it again, as a player would
        d.stop();
        // "Continue" then starts somewhere else in the set, with its own pictures and tiles.
        folder.write("cont.tll", std::to_string(1 + (starts * 37) % 80));
        ASSERT_EQ(d.start(folder.path(), static_cast<unsigned>(starts + 1)), 0);
        starts++;
        player.started();
        if (starts == 1) {
          d.step(100); // the memory measured is that of the game after its start
          rss_start = resident_kb();
        }
      }
      player.act(d);
      d.step();
      frames_in[state]++;
      if (state == "gra" && phase == "faza1" && last_phase != "grafaza1") levels_started++;
      if (state == "gra") levels_seen.insert(current_level);
      if (last_fullscreen >= 0 && fullscreen != last_fullscreen) fullscreen_toggles++;
      last_fullscreen = fullscreen;
      last_phase = state + phase;

      ASSERT_TRUE(screens.count(state)) << "frame " << f << ": unknown state \"" << state << "\"";
      ASSERT_TRUE(current_level >= 1 && current_level <= 80) << "frame " << f;
      ASSERT_TRUE(music_vol >= 0 && music_vol <= 8 && sfx_vol >= 0 && sfx_vol <= 8) << "frame " << f;
      ASSERT_EQ(fps, 20) << "frame " << f;
      if (state == "gra" && phase == "faza6" && game.move_dir == DIR_NONE) {
        int x, y;
        cell_of_marker(game, x, y);
        ASSERT_TRUE(x >= 0 && x < BOARD_SIZE && y >= 0 && y < BOARD_SIZE)
            << "frame " << f << ": marker at " << game.marker_x << ", " << game.marker_y;
      }
      if (f % 1000 == 999) rss_peak = std::max(rss_peak, resident_kb());
      if ((f + 1) % (frames / 8 > 0 ? frames / 8 : 1) == 0) rss_along.push_back(resident_kb());
    }
  }
  const long rss_end = resident_kb();
  rss_peak = std::max(rss_peak, rss_end);
  d.stop();

  std::printf("soak: %ld frames, %ld game starts, %ld level starts over %zu levels, %ld full-screen "
              "changes\n",
              frames, starts, levels_started, levels_seen.size(), fullscreen_toggles);
  for (const auto& s : frames_in) std::printf("  %-10s %ld frames\n", s.first.c_str(), s.second);
  std::printf("resident memory: %ld KB after start, %ld KB at the end, %ld KB at most\n", rss_start,
              rss_end, rss_peak);
  std::printf("  along the run (KB):");
  for (long kb : rss_along) std::printf(" %ld", kb);
  std::printf("\n");

  // Every screen but the ending (which needs level 80 finished) was visited.
  for (const char* s : {"intro", "gra", "options", "howtoplay", "credits"})
    EXPECT_GT(frames_in[s], 0) << s;
#ifndef KELVARO_ASAN
  // Pictures are reloaded at every level start and after each full-screen change; a leak there
  // would show as steady growth. (Under the address sanitizer its quarantine holds freed memory,
  // and its leak check at exit takes this place.)
  EXPECT_LT(rss_end - rss_start, 48 * 1024) << "resident memory grew by " << rss_end - rss_start << " KB";
#endif
}
