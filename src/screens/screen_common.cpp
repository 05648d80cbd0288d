// Small helpers shared by the menu screens: the click sound, the confirm buttons, the page blinds.
#include "screens/screen_common.h"

#include "audio/audio.h"
#include "core/globals.h"
#include "core/input.h"
#include "gfx/display.h"
#include "gfx/fade.h"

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
