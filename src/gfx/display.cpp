// The display: video mode, joystick, three back buffers and their copies.
#include "gfx/display.h"

#include <SDL/SDL.h>
#include <cstdio>
#include <string>

#include "core/input.h"
#include "core/process.h"
#include "gfx/fast_blit.h"
#include "gfx/window.h"

SDL_Surface* screen;
SDL_Surface* screen2[3];
int draw_enabled;
unsigned long picture_changes;

namespace {
int width, height;
int fullscreen_choice;
SDL_Joystick* joystick;

Uint32 mode_flags(int full) {
  Uint32 flags = SDL_HWSURFACE | SDL_DOUBLEBUF;
  if (full == 1) flags |= SDL_FULLSCREEN; // desktops honour the full-screen option
  return flags;
}

bool valid_buffer(int n) { return n >= 0 && n <= 2 && screen2[n] && screen; }

bool same_format(const SDL_PixelFormat* a, const SDL_PixelFormat* b) {
  return a->BitsPerPixel == b->BitsPerPixel && a->Rmask == b->Rmask && a->Gmask == b->Gmask &&
         a->Bmask == b->Bmask;
}

} // namespace

void display_set_mode_function(set_mode_function f) { window_set_mode_function(f); }

void display_open(const char* title, int w, int h, int full) {
  width = w;
  height = h;
  fullscreen_choice = full;
  // Without video nothing can be shown: the game says why and what to try, and ends.
  if (SDL_Init(SDL_INIT_VIDEO) < 0)
    fatal_exit(1, "Couldn't initialize SDL_VIDEO: %s (no display? set DISPLAY to a running X server, "
                  "or SDL_VIDEODRIVER=dummy for a headless run)", SDL_GetError());
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) < 0)
    std::fprintf(stderr, "Couldn't initialize SDL_JOYSTICK: %s\n", SDL_GetError());
  else if (SDL_NumJoysticks() > 0) {
    joystick = SDL_JoystickOpen(0);
    SDL_JoystickEventState(SDL_ENABLE);
    if (!joystick) std::fprintf(stderr, "Couldn't open joystick 0: %s\n", SDL_GetError());
    set_held_pad(joystick);
  }
  // No timer subsystem: the game uses no media-layer timer (its clock is ticks and a sleep), and
  // the subsystem's thread woke about a thousand times a second for nothing.
  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  if (info && info->vfmt && info->vfmt->BitsPerPixel <= 8) std::fprintf(stderr, "forced 16 bpp mode\n");
  screen = window_open(w, h, mode_flags(full), full);
  if (!screen && full == 1) {
    // A full screen the display refuses is played in a window rather than not at all: the
    // option is saved, and would otherwise stop every later start too.
    const std::string why = SDL_GetError();
    screen = window_open(w, h, mode_flags(0), 0);
    if (screen) {
      std::fprintf(stderr, "Couldn't set a full-screen %dx%d mode (%s): playing in a window\n", w, h, why.c_str());
      fullscreen_choice = 0;
    }
  }
  picture_changes++;
  if (!screen) fatal_exit(1, "Couldn't set %dx%dx%d video mode: %s", w, h, 16, SDL_GetError());
  for (SDL_Surface*& buffer : screen2) buffer = game_format(screen);
  SDL_WM_SetCaption(title, nullptr);
}

void display_reopen(const char* title, int full) {
  // The new mode is set directly, without closing the video subsystem: a display server that
  // serves the game alone would reset once its last client let go, and the re-open would fail.
  SDL_Surface* opened = window_open(width, height, mode_flags(full), full);
  if (!opened) {
    // Back to the mode that worked, if the display still has it.
    const std::string why = SDL_GetError();
    opened = window_open(width, height, mode_flags(fullscreen_choice), fullscreen_choice);
    if (!opened) fatal_exit(1, "Couldn't set %dx%dx%d video mode: %s", width, height, 16, why.c_str());
    std::fprintf(stderr, "Couldn't switch to %s (%s): staying %s\n", full == 1 ? "full screen" : "a window",
                 why.c_str(), fullscreen_choice == 1 ? "full screen" : "in a window");
    full = fullscreen_choice;
  }
  screen = opened;
  fullscreen_choice = full;
  picture_changes++;
  // The back buffers keep the screen's format, so their copies stay plain copies.
  for (SDL_Surface*& buffer : screen2) {
    if (buffer && same_format(buffer->format, screen->format)) continue;
    SDL_Surface* matched = buffer ? SDL_ConvertSurface(buffer, screen->format, SDL_SWSURFACE) : nullptr;
    if (!matched) matched = game_format(screen);
    if (buffer) SDL_FreeSurface(buffer);
    buffer = matched;
  }
  SDL_WM_SetCaption(title, nullptr);
}

void display_close() {
  free_screen2();
  window_close();
  set_held_pad(nullptr);
  if (joystick) SDL_JoystickClose(joystick);
  joystick = nullptr;
  SDL_Quit();
  screen = nullptr;
  picture_changes++;
  draw_enabled = 0;
}

void set_drawing(int on) { draw_enabled = on; }

void flip() {
  if (!draw_enabled || !screen) return;
  if (window_present() == -1) std::fprintf(stderr, "No flip");
}

void screen_screen2(int n) {
  if (!draw_enabled || !valid_buffer(n)) return;
  if (copy_same_format(screen, nullptr, screen2[n], 0, 0)) return; // the same pixels, copied faster
  if (SDL_BlitSurface(screen, nullptr, screen2[n], nullptr) < 0)
    std::fprintf(stderr, "Blit error: screen_screen2(int n)\n");
}

void screen2_screen(int n) {
  if (!draw_enabled || !valid_buffer(n)) return;
  if (copy_same_format(screen2[n], nullptr, screen, 0, 0)) return;
  if (SDL_BlitSurface(screen2[n], nullptr, screen, nullptr) < 0)
    std::fprintf(stderr, "Blit error: screen2_screen(int n)");
}

void screen2_screen(int n, int pos_x, int pos_y) {
  if (!draw_enabled || !valid_buffer(n)) return;
  SDL_Rect dest;
  dest.x = static_cast<Sint16>(pos_x);
  dest.y = static_cast<Sint16>(pos_y);
  dest.w = dest.h = 0;
  if (copy_same_format(screen2[n], nullptr, screen, dest.x, dest.y)) return;
  if (SDL_BlitSurface(screen2[n], nullptr, screen, &dest) < 0)
    std::fprintf(stderr, "Blit error: screen2_screen(int n, int pos_x, int pos_y)");
}

void screen2_screen(int n, int pos_x, int pos_y, int x, int y, int x1, int y1) {
  if (!draw_enabled || !valid_buffer(n)) return;
  if (x1 <= 0 || y1 <= 0) return; // nothing to copy
  SDL_Rect src, dest;
  src.x = static_cast<Sint16>(x);
  src.y = static_cast<Sint16>(y);
  src.w = static_cast<Uint16>(x1);
  src.h = static_cast<Uint16>(y1);
  dest.x = static_cast<Sint16>(pos_x);
  dest.y = static_cast<Sint16>(pos_y);
  dest.w = dest.h = 0;
  if (copy_same_format(screen2[n], &src, screen, dest.x, dest.y)) return;
  if (SDL_BlitSurface(screen2[n], &src, screen, &dest) < 0)
    std::fprintf(stderr,
                 "Blit error: screen2_screen(int n, int pos_x, int pos_y, int x, int y, int x1, int y1)");
}

void free_screen2() {
  for (SDL_Surface*& buffer : screen2) {
    if (buffer) SDL_FreeSurface(buffer);
    buffer = nullptr;
  }
}

int screen_width() { return width; }
int screen_height() { return height; }
