// kelvaro_shots: renders the README's pictures (the menu, a level in play, the ending) with the
// shipped desktop media through the headless driver.
//   kelvaro_shots OUT_DIR
#include <cstdio>
#include <string>

#include "core/globals.h"
#include "driver.h"
#include "game/game_state.h"
#include "game/play.h"

using kelvaro_test::game_driver;
using kelvaro_test::game_folder;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kelvaro_shots OUT_DIR\n");
    return 2;
  }
  std::string out = argv[1];
  game_folder folder(kelvaro_test::media_set("desktop"));
  game_driver driver;
  if (driver.start(folder.path(), 3) != 0) return 1;
  driver.run_until([] { return state == "intro" && phase == "faza5"; }, 500);
  driver.step(2);
  driver.save_png(out + "/readme-menu.png");
  // Level 23: teleports, arrows and counts on one board, a few steps in.
  current_level = 23;
  start_level();
  driver.key_press(SDLK_SPACE);
  driver.run_until([] { return phase == "faza6"; }, 500);
  const int walk[] = {SDLK_RIGHT, SDLK_DOWN, SDLK_LEFT, SDLK_UP, SDLK_RIGHT, SDLK_DOWN};
  for (int key : walk) {
    driver.run_until([] { return game.move_dir == DIR_NONE; }, 50);
    driver.key_press(key);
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
