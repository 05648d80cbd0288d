// Start-up in its fixed order, one pass of the main loop, and shut-down.
#include "app/app.h"

#include <SDL/SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "app/assets.h"
#include "audio/audio.h"
#include "core/clock.h"
#include "core/globals.h"
#include "core/input.h"
#include "core/settings.h"
#include "game/game_state.h"
#include "game/board_layer.h"
#include "game/particles.h"
#include "game/play.h"
#include "game/saved_game.h"
#include "gfx/display.h"
#include "gfx/fade.h"
#include "gfx/sprite.h"
#include "screens/screens.h"
#include "text/font.h"

#ifndef KELVARO_LAUNCHER
#define KELVARO_LAUNCHER ""
#endif

bool media_folder_from(const std::string& argv0, std::string& folder) {
  exe_dir = argv0;
  // Only the backslash separates: a path with forward slashes reads the relative "media/".
  size_t cut = exe_dir.rfind('\\');
  if (cut == std::string::npos)
    exe_dir.clear();
  else
    exe_dir.erase(cut + 1);
  folder = exe_dir + "media/";
  return folder.size() < sizeof data_dir;
}

void exit_to_launcher() {
  const char* launcher = KELVARO_LAUNCHER;
  if (launcher[0] == '\0') return; // desktop builds have no launcher to return to
  std::string dir(launcher);
  size_t cut = dir.rfind('/');
  if (cut != std::string::npos && cut > 0) {
    if (chdir(dir.substr(0, cut).c_str()) != 0) {
      // the launcher may still start from here; its result decides
    }
  }
  execl(launcher, launcher, static_cast<char*>(nullptr));
}

void apply_option_effects(int keep_sound) {
  if (keep_sound == 0) {
    sound_on = 1;
    set_volumes(volume_of(music_vol), volume_of(sfx_vol));
    apply_volumes();
  }
  if (fullscreen_changed == 1) {
    fullscreen_changed = 0;
    suspended = 1;
    display_reopen("Kelvaro", fullscreen);
    load_graphics();
    pic_title.Blit();
  }
}

void on_focus() {
  suspended = 0;
  if (sound_on == 1) {
    set_volumes(volume_of(music_vol), volume_of(sfx_vol));
    apply_volumes();
  }
}

int app_startup(const char* argv0) {
  if (!media_folder_from(argv0 ? argv0 : "", save_path)) {
    std::fprintf(stderr, "The media folder path is longer than %d characters: %s\n",
                 static_cast<int>(sizeof data_dir) - 1, save_path.c_str());
    return 1;
  }
  static bool registered = false;
  if (!registered && KELVARO_LAUNCHER[0] != '\0') std::atexit(exit_to_launcher);
  registered = true;
  media_folder_from(argv0 ? argv0 : "", data_path);
  std::memset(data_dir, 0, sizeof data_dir);
  std::memcpy(data_dir, data_path.c_str(), data_path.size());
  current_level = 1;
  read_config();
  read_options();
  std::string warnings;
  read_level_set(data_path + "level.txt", levels, &warnings);
  if (!warnings.empty()) std::fputs(warnings.c_str(), stderr);
  read_saved_game();
  display_open("Kelvaro", cfg_width, cfg_height, fullscreen);
  audio_open(); // the device opens with the display, once
  options_effects = apply_option_effects;
  // The desktop profile is played with the mouse, so its pointer stays visible there.
  SDL_ShowCursor(device_profile == 4 ? SDL_ENABLE : SDL_DISABLE);
  board_origin_x = board_origin_y = 0;
  if (screen_height() == 600) board_origin_x = board_origin_y = 60;
  if (sound_on == 1) set_volumes(volume_of(music_vol), volume_of(sfx_vol));
  apply_volumes();
  set_drawing(1);
  std::srand(SDL_GetTicks());
  clock_set_period(1000 / fps);
  clock_start();
  running = 1;
  connect_rules_events();
  load_assets();
  enter_menu();
  suspended = 0;
  fullscreen_changed = 0;
  return 0;
}

void dispatch_screen() {
  if (state == "intro") menu_frame();
  else if (state == "howtoplay") howtoplay_frame();
  else if (state == "options") options_frame();
  else if (state == "credits") credits_frame();
  else if (state == "gra") play_frame();
  else if (state == "bad") bad_frame();
  else if (state == "koniecgry") ending_frame();
}

void app_frame() {
  input.poll();
  if (input.quit_request == 1) running = 0;
  // Keyboard focus with an active window counts as focus, wherever the mouse pointer is.
  const Uint8 focus = SDL_APPINPUTFOCUS | SDL_APPACTIVE;
  if ((SDL_GetAppState() & focus) == focus) on_focus();
  if (!suspended) dispatch_screen();
  fps = clock_rate();
}

void main_loop_pass() {
  app_frame();
  clock_wait();
}

void app_shutdown() {
  // Release everything while the media layer is still open, so that nothing is left for the
  // destructors at exit.
  tune.Halt();
  tune.Free();
  for (sound& s : sfx) s.Free();
  sprite* pictures[] = {&pic_title, &pic_game, &pic_back, &pic_cells, &pic_level, &pic_marker,
                        &pic_bad,   &pic_areyou, &pic_end[0], &pic_end[1], &pic_end[2],
                        &pic_end[3], &font12,  &font10, &font7, &font80, &pic_particle};
  for (sprite* p : pictures) p->Free();
  clear_bursts();
  forget_board();
  audio_close(); // before the media layer itself closes
  display_close();
  // Leave the plain data as a fresh process has it, so that a test can start the game again.
  state.clear();
  phase.clear();
  std::memset(static_cast<void*>(&input), 0, sizeof input);
  set_volumes(0, 0);
  options_effects = nullptr;
  running = 0;
  suspended = 0;
}
