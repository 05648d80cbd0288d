// Small helpers shared by the menu screens: the click sound and the confirm buttons.
#include "screens/screen_common.h"

#include "audio/audio.h"
#include "core/globals.h"
#include "core/input.h"

void click() { sfx[0].Play(1, 0); }

bool confirm_pressed() {
  static const int confirm[5] = {PAD_START, PAD_A, PAD_B, PAD_X, PAD_Y};
  for (int code : confirm)
    if (input.pressed(code) == 1) return true;
  return false;
}
