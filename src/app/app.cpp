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
#include "core/process.h"
#include "core/settings.h"
#include "game/game_state.h"
#include "game/board_layer.h"
#include "game/particles.h"
#include "game/picture_set.h"
#include "game/play.h"
#include "game/saved_game.h"
#include "gfx/display.h"
#include "gfx/fade.h"
#include "gfx/sprite.h"
#include "gfx/window.h"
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

int read_command_line(int argc, const char* const* argv, std::string& message) {
  message.clear();
  window_scale_request = 0;
  const char* usage = "Usage: kelvaro [--scale N]   (N from 1 to 8: the window's whole-number "
                      "enlargement; without it the largest that fits the screen)\n";
  for (int i = 1; i < argc; i++) {
    const std::string arg = argv[i] ? argv[i] : "";
    std::string value;
    if (arg == "--help" || arg == "-h") {
      message = usage;
      return -1;
    } else if (arg == "--scale" && i + 1 < argc) {
      value = argv[++i] ? argv[i] : "";
    } else if (arg.compare(0, 8, "--scale=") == 0) {
      value = arg.substr(8);
    } else {
      message = "kelvaro: unknown argument '" + arg + "'\n" + usage;
      return 2;
    }
    // One or two digits and nothing else: no sign, no spaces, nothing after the number.
    const bool digits = !value.empty() && value.size() <= 2 &&
                        value.find_first_not_of("0123456789") == std::string::npos;
    const int n = digits ? std::atoi(value.c_str()) : 0;
    if (n < 1 || n > max_window_scale) {
      message = "kelvaro: --scale takes a whole number from 1 to 8, not '" + value + "'\n";
      return 2;
    }
    window_scale_request = n;
  }
  return 0;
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
  if (keep_sound == 0) { // save_options has switched the sound on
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

namespace {
bool unset(const char* name) {
  const char* value = std::getenv(name);
  return !value || !*value;
}

// What ending the game after a failure takes: everything open is closed, the audio device before
// the media layer (whose audio thread would otherwise run on into freed memory), and the console
// build's launcher is started by the exit handler registered at start-up.
void close_everything() { app_shutdown(); }

// A desktop build shows a window or nothing. Left to itself the media layer falls back, when the
// display server is missing, on a text-mode driver that takes the terminal over (the classic
// library) or runs on without any window (the newer one). Console builds draw on their
// framebuffer, and a driver chosen by name is taken at its word.
void choose_desktop_video_driver() {
  if (!unset("SDL_VIDEODRIVER")) return;
  const bool x11 = !unset("DISPLAY"), wayland = !unset("WAYLAND_DISPLAY");
  if (!x11 && !wayland)
    fatal_exit(1, "No display: neither DISPLAY nor WAYLAND_DISPLAY is set (start Kelvaro in a desktop "
                  "session, or set SDL_VIDEODRIVER=dummy for a headless run)");
  // Only the servers named are tried: no fallback past a server that is not there. The classic
  // library (1.2.15 and before) draws through X only; the newer one, over its successor, takes a
  // list and tries Wayland first.
  const SDL_version* linked = SDL_Linked_Version();
  const bool classic = linked && linked->major == 1 && linked->minor == 2 && linked->patch < 50;
  if (classic && !x11)
    fatal_exit(1, "No display: WAYLAND_DISPLAY is set but not DISPLAY, and this media library "
                  "draws through X only (set DISPLAY, or SDL_VIDEODRIVER=dummy for a headless run)");
  const char* drivers = classic || !wayland ? "x11" : x11 ? "wayland,x11" : "wayland";
  setenv("SDL_VIDEODRIVER", drivers, 1);
}
} // namespace

int app_startup(const char* argv0) {
  set_fatal_cleanup(close_everything);
  static bool registered = false;
  if (!registered && KELVARO_LAUNCHER[0] != '\0') std::atexit(exit_to_launcher);
  registered = true;
  if (!media_folder_from(argv0 ? argv0 : "", save_path))
    fatal_exit(1, "The media folder path is longer than %d characters: %s",
               static_cast<int>(sizeof data_dir) - 1, save_path.c_str());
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
  if (KELVARO_LAUNCHER[0] == '\0') choose_desktop_video_driver();
  display_open("Kelvaro", cfg_width, cfg_height, fullscreen);
  audio_open(); // the device opens with the display, once
  install_quit_signals(); // after the media layer's own handlers, which queue the request
  keep_unread_events_out();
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

namespace {
// Whether the media layer has ever reported keyboard focus in this run.
bool focus_reported = false;
} // namespace

// Keyboard focus with an active window counts as focus, wherever the mouse pointer is. A media
// layer that never reports keyboard focus (the newer SDL 1.2 on a display without focus, such as
// its dummy driver, reports only "active") would keep a minimized or re-opened game frozen for
// good; until focus has been reported once, an active window counts, as on a device without a
// window manager, where the game goes on in the next frame.
void forget_focus_reports() { focus_reported = false; }

bool counts_as_focus(unsigned app) {
  if (app & SDL_APPINPUTFOCUS) focus_reported = true;
  return (app & SDL_APPACTIVE) && ((app & SDL_APPINPUTFOCUS) || !focus_reported);
}

void switch_fullscreen() {
  fullscreen = fullscreen == 1 ? 0 : 1;
  fullscreen_changed = 1;
  save_options(1); // stored and applied as the options screen's switch is, sound left as it is
}

void app_frame() {
  input.poll();
  if (input.quit_request == 1) running = 0;
  if (input.redraw_request == 1) {
    input.redraw_request = 0;
    window_show_whole_frame();
  }
  if (input.fullscreen_request == 1) { // F11, on every screen
    input.fullscreen_request = 0;
    switch_fullscreen();
  }
  if (counts_as_focus(SDL_GetAppState())) on_focus();
  if (!suspended) dispatch_screen();
  audio_tick();
  fps = clock_rate();
}

void main_loop_pass() {
  app_frame();
  clock_wait();
}

void app_shutdown() {
  // Release everything while the media layer is still open, so that nothing is left for the
  // destructors at exit. Safe at any point of start-up: what was never opened is skipped.
  tune.Halt();
  tune.Free();
  for (sound& s : sfx) s.Free();
  sprite* pictures[] = {&pic_title, &pic_game, &pic_back, &pic_cells, &pic_level, &pic_marker,
                        &pic_bad,   &pic_areyou, &pic_end[0], &pic_end[1], &pic_end[2],
                        &pic_end[3], &font12,  &font10, &font7, &font80, &pic_particle,
                        &pic_hint[0], &pic_hint[1], &pic_hint[2]};
  for (sprite* p : pictures) p->Free();
  clear_bursts();
  release_board();
  drop_picture_set();
  audio_close(); // before the media layer itself closes
  display_close();
  // Leave the plain data as a fresh process has it, so that a test can start the game again.
  state.clear();
  phase.clear();
  std::memset(static_cast<void*>(&input), 0, sizeof input);
  forget_quit_signal();
  set_volumes(0, 0);
  options_effects = nullptr;
  running = 0;
  suspended = 0;
  forget_focus_reports();
}
