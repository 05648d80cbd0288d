// The browser's entry: the saves back from the page's storage, start-up, then the game's frame
// from the browser's frame callback whenever the frame clock says a frame is due (the browser
// never sleeps). Also the page's view of the game (kelvaro_status), for the page and its test.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/app.h"
#include "core/atomic_file.h"
#include "core/clock.h"
#include "core/globals.h"
#include "game/game_state.h"
#include "game/rules/rules.h"
#include "gfx/window.h"
#include "platform/web/web_saves.h"

namespace {
long frames_run = 0;
double first_menu_ms = -1;  // the first frame the menu drew, from the page's start
double menu_ready_ms = -1;  // the first frame of the menu taking input

void browser_frame() {
  if (!clock_due()) return;
  app_frame();
  frames_run++;
  const double now = emscripten_get_now();
  if (first_menu_ms < 0 && state == "intro") first_menu_ms = now;
  if (menu_ready_ms < 0 && state == "intro" && phase == "faza5") menu_ready_ms = now;
  if (!running) { // the menu's Exit: the page says that the game has ended
    emscripten_cancel_main_loop();
    app_shutdown();
    EM_ASM({ Module.kelvaroPage.ended(); });
  }
}
} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* kelvaro_status() {
  static char text[640];
  int cell_x = 0, cell_y = 0;
  cell_of_marker(game, cell_x, cell_y);
  // Where the marker's cell is on the canvas, for the test's clicks and touches.
  const int k = window_scale(), size = game.cell_size();
  const int at_x = window_offset_x() + (game.origin_x + cell_x * size) * k;
  const int at_y = window_offset_y() + (game.origin_y + cell_y * size) * k;
  std::snprintf(text, sizeof text,
                "{\"state\":\"%.40s\",\"phase\":\"%.40s\",\"level\":%d,\"steps\":%d,\"moving\":%d,"
                "\"dir\":%d,\"frames\":%ld,\"running\":%d,\"first_menu_ms\":%.1f,\"menu_ready_ms\":%.1f,"
                "\"marker_x\":%d,\"marker_y\":%d,\"cell\":%d}",
                state.c_str(), phase.c_str(), current_level, game.undo_count, game.move_frames_left,
                game.move_dir, frames_run, running, first_menu_ms, menu_ready_ms, at_x, at_y, size * k);
  return text;
}

int main(int argc, char** argv) {
  const char* argv0 = argc > 0 ? argv[0] : "";
  std::string folder;
  if (media_folder_from(argv0, folder)) web_restore_saves(folder);
  set_file_keeper(web_keep_file);
  // The page's own drivers, by name: the desktop's start-up takes a named driver at its word
  // instead of looking for a display server.
  setenv("SDL_VIDEODRIVER", "web", 1);
  setenv("SDL_AUDIODRIVER", "webaudio", 1);
  if (app_startup(argv0) != 0) return 1;
  emscripten_set_main_loop(browser_frame, 0, 1);
  return 0;
}
