// kelvaro_shots: renders the README's pictures (the menu, a level in play, the ending) with the
// shipped desktop media through the headless driver.
//   kelvaro_shots OUT_DIR   (the pictures are then compressed: see the README)
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/globals.h"
#include "driver.h"
#include "game/game_state.h"
#include "game/play.h"
#include "game/rules/solver.h"

using kelvaro_test::game_driver;
using kelvaro_test::game_folder;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kelvaro_shots OUT_DIR\n");
    return 2;
  }
  std::string out = std::filesystem::absolute(argv[1]).string(); // the driver changes folder
  game_folder folder(kelvaro_test::media_set("desktop"));
  game_driver driver;
  if (driver.start(folder.path(), 3) != 0) return 1;
  driver.run_until([] { return state == "intro" && phase == "faza5"; }, 500);
  driver.step(2);
  driver.save_png(out + "/readme-menu.png");
  // Level 74: teleports, arrows and counts on one board, a few steps in.
  current_level = 74;
  start_level();
  driver.key_press(SDLK_SPACE);
  driver.run_until([] { return phase == "faza6"; }, 500);
  fast_board start;
  fast_from_level(start, levels.cells[current_level - 1]);
  std::string moves = solve(start).moves.substr(0, 12); // a dozen steps into its solution
  for (char m : moves) {
    driver.run_until([] { return game.move_dir == DIR_NONE; }, 50);
    driver.key_press(m == 'R' ? SDLK_RIGHT : m == 'L' ? SDLK_LEFT : m == 'D' ? SDLK_DOWN : SDLK_UP);
    driver.step(4);
  }
  driver.run_until([] { return game.move_dir == DIR_NONE && state == "gra"; }, 50);
  driver.step(3);
  if (state == "gra") driver.save_png(out + "/readme-level.png");
  enter_ending();
  driver.run_until([] { return phase == "faza6"; }, 500);
  driver.step(5);
  driver.save_png(out + "/readme-ending.png");
  driver.stop();
  return 0;
}
