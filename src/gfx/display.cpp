// The display: video mode, joystick and audio device, three back buffers and their copies.
#include "gfx/display.h"

#include <SDL/SDL.h>
#include <cstdio>
#include <cstdlib>

#include "audio/audio.h"
#include "gfx/fast_blit.h"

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
} // namespace

void display_open(const char* title, int w, int h, int full) {
  width = w;
  height = h;
  fullscreen_choice = full;
  if (SDL_Init(SDL_INIT_VIDEO) < 0)
    std::fprintf(stderr, "Couldn't initialize SDL_VIDEO: %s\n", SDL_GetError());
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0)
    std::fprintf(stderr, "Couldn't initialize SDL_AUDIO: %s\n", SDL_GetError());
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) < 0)
    std::fprintf(stderr, "Couldn't initialize SDL_JOYSTICK: %s\n", SDL_GetError());
  if (SDL_NumJoysticks() > 0) {
    joystick = SDL_JoystickOpen(0);
    SDL_JoystickEventState(SDL_ENABLE);
    if (!joystick) std::fprintf(stderr, "Couldn't open joystick 0: %s\n", SDL_GetError());
  }
  if (SDL_InitSubSystem(SDL_INIT_TIMER) < 0)
    std::fprintf(stderr, "Couldn't initialize SDL_Timer: %s\n", SDL_GetError());
  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  if (info && info->vfmt && info->vfmt->BitsPerPixel <= 8) std::fprintf(stderr, "forced 16 bpp mode\n");
  Uint32 flags = mode_flags(full);
  // Without a video subsystem (no X display, say) the media layer's mode check reads a display
  // that is not there; the mode is then only tried below, which fails and ends the game.
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_VideoModeOK(w, h, 16, flags) == 0)
    std::fprintf(stderr, "Couldn't set %dx%dx%d video mode: %s\n", w, h, 16, SDL_GetError());
  screen = SDL_SetVideoMode(w, h, 16, flags);
  picture_changes++;
  if (!screen) {
    std::fprintf(stderr, "Couldn't set %dx%dx%d video mode: %s\n", w, h, 16, SDL_GetError());
    std::exit(0);
  }
  for (SDL_Surface*& buffer : screen2) buffer = SDL_DisplayFormat(screen);
  audio_open();
  SDL_WM_SetCaption(title, nullptr);
}

void display_reopen(const char* title, int full) {
  fullscreen_choice = full;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  Uint32 flags = full == 1 ? SDL_FULLSCREEN : 0;
  screen = SDL_SetVideoMode(width, height, 0, flags);
  picture_changes++;
  if (!screen) { // without a screen nothing can go on
    std::fprintf(stderr, "Couldn't set %dx%dx%d video mode: %s\n", width, height, 0, SDL_GetError());
    std::exit(0);
  }
  SDL_WM_SetCaption(title, nullptr);
  SDL_InitSubSystem(SDL_INIT_VIDEO);
}

void display_close() {
  free_screen2();
  if (joystick) SDL_JoystickClose(joystick);
  joystick = nullptr;
  audio_close();
  SDL_Quit();
  screen = nullptr;
  picture_changes++;
  draw_enabled = 0;
}

void set_drawing(int on) { draw_enabled = on; }

void flip() {
  if (!draw_enabled || !screen) return;
  if (SDL_Flip(screen) == -1) std::fprintf(stderr, "No flip");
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
