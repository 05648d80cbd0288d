// Small helpers shared by the menu screens: the click sound, the confirm buttons, the page blinds,
// the mark under a chosen item.
#include "screens/screen_common.h"

#include <SDL/SDL.h>

#include "audio/audio.h"
#include "core/globals.h"
#include "core/input.h"
#include "core/settings.h"
#include "gfx/display.h"
#include "gfx/fade.h"
#include "text/font.h"

void click() { sfx[0].Play(1, 0); }

bool confirm_pressed() {
  static const int confirm[5] = {PAD_START, PAD_A, PAD_B, PAD_X, PAD_Y};
  for (int code : confirm)
    if (input.pressed(code) == 1) return true;
  return false;
}

void start_blinds(int direction, int frames, int blinds) {
  screen_screen2(1);
  screen2_screen(0);
  screen_fade.direction = direction;
  screen_fade.frames = frames;
  screen_fade.type = 9;
  screen_fade.distance_1 = blinds;
  screen_fade.start();
}

void underline_choice(const font& f) {
  if (!screen) return;
  const int s = scale;
  // The last glyph's gap is not ink; the line ends with the text.
  const int width = static_cast<int>(f.last_width) - 1;
  if (width <= 0 || f.style_step <= 0) return;
  const int x = static_cast<int>(f.last_x), bottom = static_cast<int>(f.last_y) + f.style_step;
  // A gold bar with the fonts' dark outline, in the lowest rows of the line's box.
  SDL_Rect rim = {static_cast<Sint16>(x - s), static_cast<Sint16>(bottom - 4 * s),
                  static_cast<Uint16>(width + 2 * s), static_cast<Uint16>(4 * s)};
  SDL_Rect bar = {static_cast<Sint16>(x), static_cast<Sint16>(bottom - 3 * s),
                  static_cast<Uint16>(width), static_cast<Uint16>(2 * s)};
  SDL_FillRect(screen, &rim, SDL_MapRGB(screen->format, 14, 10, 24));
  SDL_FillRect(screen, &bar, SDL_MapRGB(screen->format, 255, 206, 80));
}
