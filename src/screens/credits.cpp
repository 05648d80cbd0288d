// The credits: eight lines over the title picture; any key, button or tap returns to the menu.
#include "core/globals.h"
#include "core/input.h"
#include "core/settings.h"
#include "gfx/display.h"
#include "gfx/fade.h"
#include "gfx/sprite.h"
#include "screens/screen_common.h"
#include "screens/screens.h"
#include "text/font.h"

const char* const credits_lines[8] = {
    "CREDITS:", "programming, gfx,", "msx, sfx,", "level design", "BY",
    "the Kelvaro team", " ", "thanks for playing!",
};

void enter_credits() {
  phase = "faza1";
  state = "credits";
  screen_screen2(0);
  pic_title.Blit();
  screen_screen2(1);
  screen2_screen(0);
  screen_fade.frames = fps / 3;
  screen_fade.type = 1;
  screen_fade.start();
  input.reset();
}

void draw_credits() {
  const int s = scale;
  const int h = screen_height();
  font12.x = static_cast<float>((h == 600 || h == 272) ? 80 * s : 36 * s);
  font12.y = static_cast<float>(20 * s);
  for (const char* line : credits_lines) {
    font12.style = 0;
    font12.Print(line, ALIGN_LEFT, 0, 0);
    font12.y += static_cast<float>(22 * s);
  }
}

void credits_frame() {
  screen_fade.maluj();
  if (fades_off == 1 && phase == "faza1") phase = "faza4";

  if (phase == "faza1") {
    if (screen_fade.finished == 1) phase = "faza2";
  } else if (phase == "faza2") {
    phase = "faza3";
    screen_screen2(0);
    draw_credits();
    start_blinds(4, fps / 3, 20);
  } else if (phase == "faza3") {
    if (screen_fade.finished == 1) phase = "faza4";
  } else if (phase == "faza4") {
    pic_title.Blit();
    draw_credits();
    // enter_menu resets the input, so the press that leaves does not act in the menu.
    if (input.last_pressed > 0 || input.pointer_down == 1) {
      click();
      enter_menu();
    }
  }
  flip();
}
