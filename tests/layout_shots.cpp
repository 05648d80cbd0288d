// kelvaro_layout_shots: every screen of the game on each shipped media set, rendered by the real
// game through the headless driver, to be looked at (docs/screens-layouts/ is made from them).
//   kelvaro_layout_shots OUT_DIR [set ...]      (sets: desktop console portrait wide; all by default)
// Writes OUT_DIR/<set>-<screen>.png: the menu, the new-game question, the options, the three
// how-to-play pages, the credits, a level in play, the in-game question and the "bad" screen.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/input.h"
#include "driver.h"
#include "game/game_state.h"
#include "game/play.h"
#include "gfx/sprite.h"
#include "screens/screens.h"

using kelvaro_test::game_driver;
using kelvaro_test::game_folder;

namespace {

// The first level that shows every teleport pair and an arrow, else level 1.
int showcase_level() {
  for (int level = 1; level <= 80; level++) {
    bool seen[22] = {};
    for (int x = 0; x < 10; x++)
      for (int y = 0; y < 10; y++) {
        int c = levels.cells[level - 1][x][y];
        if (c >= 0 && c < 22) seen[c] = true;
      }
    bool all = seen[10] || seen[11] || seen[12] || seen[13];
    for (int c = 16; c <= 21; c++) all = all && seen[c];
    if (all) return level;
  }
  return 1;
}

bool shoot(const std::string& set, const std::string& out) {
  pic_game.x = pic_game.y = pic_back.x = pic_back.y = 0; // positions a fresh run starts from
  game_folder folder(kelvaro_test::media_set(set));
  folder.write("opt.tll", "5 8 0 1 1"); // fades off: every screen whole in its first frame
  folder.write("cont.tll", "12");       // a saved game, so that "New game" asks
  game_driver d;
  if (d.start(folder.path(), 3) != 0) return false;
  auto save = [&](const char* what) { d.save_png(out + "/" + set + "-" + what + ".png"); };
  auto press = [&](int key) {
    d.key_press(key);
    d.step(3);
  };

  d.run_until([] { return state == "intro" && phase == "faza5"; }, 500);
  d.step(2);
  press(SDLK_DOWN);
  save("menu");
  press(SDLK_UP);
  press(SDLK_RETURN);
  d.run_until([] { return phase == "areyou_faza2"; }, 50);
  d.step(2);
  save("question");
  press(SDLK_RIGHT);
  press(SDLK_RETURN); // NO: back to the menu
  d.run_until([] { return phase == "faza5"; }, 100);

  for (int k = 0; k < 3; k++) press(SDLK_DOWN);
  press(SDLK_RETURN);
  d.run_until([] { return state == "options" && phase == "faza4"; }, 100);
  d.step(2);
  save("options");
  for (int k = 0; k < 3; k++) press(SDLK_DOWN);
  press(SDLK_RETURN); // Exit
  d.run_until([] { return state == "intro" && phase == "faza5"; }, 100);

  for (int k = 0; k < 3; k++) press(SDLK_UP);
  press(SDLK_DOWN);
  press(SDLK_DOWN);
  press(SDLK_RETURN);
  const char* pages[3] = {"howtoplay-1", "howtoplay-2", "howtoplay-3"};
  const char* phases[3] = {"faza4", "faza7", "faza10"};
  for (int k = 0; k < 3; k++) {
    const std::string want = phases[k];
    d.run_until([&] { return state == "howtoplay" && phase == want; }, 100);
    d.step(2);
    save(pages[k]);
    press(SDLK_SPACE);
  }
  d.run_until([] { return state == "intro" && phase == "faza5"; }, 100);

  for (int k = 0; k < 4; k++) press(SDLK_DOWN);
  press(SDLK_RETURN);
  d.run_until([] { return state == "credits" && phase == "faza4"; }, 100);
  d.step(2);
  save("credits");
  press(SDLK_SPACE);
  d.run_until([] { return state == "intro" && phase == "faza5"; }, 100);

  current_level = showcase_level();
  start_level();
  d.key_press(SDLK_SPACE);
  d.run_until([] { return phase == "faza6"; }, 500);
  d.step(3);
  save("play");
  press(SDLK_r);
  save("play-question");
  press(SDLK_RIGHT);
  press(SDLK_RETURN);
  d.step(2);
  d.stop();
  return true;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: kelvaro_layout_shots OUT_DIR [set ...]\n");
    return 2;
  }
  std::string out = std::filesystem::absolute(argv[1]).string(); // the driver changes folder
  std::filesystem::create_directories(out);
  std::vector<std::string> sets;
  for (int i = 2; i < argc; i++) sets.push_back(argv[i]);
  if (sets.empty()) sets = {"desktop", "console", "portrait", "wide"};
  for (const std::string& set : sets)
    if (!shoot(set, out)) {
      std::fprintf(stderr, "Couldn't start the game on the %s set\n", set.c_str());
      return 1;
    }
  return 0;
}
