// The options screen: music and effects volume, fade effects (or full screen on the 800 x 600
// layout), saved and applied when the player leaves through "Exit".
#include "core/globals.h"
#include "core/input.h"
#include "core/settings.h"
#include "gfx/display.h"
#include "gfx/fade.h"
#include "gfx/sprite.h"
#include "screens/screen_common.h"
#include "screens/screens.h"
#include "text/font.h"

namespace {

int toggled(int value) { return value == 0 ? 1 : 0; }

void toggle_fullscreen() {
  fullscreen = toggled(fullscreen);
  fullscreen_changed = 1;
  input.hold_off();
}

void toggle_third_row() {
  if (screen_height() == 600) {
    toggle_fullscreen();
  } else {
    fades_off = toggled(fades_off);
    input.hold_off();
  }
}

void leave_options() {
  click();
  save_options(0);
  enter_menu();
}

// "<", the value and ">" of one volume row; font10 stands at the row's "<".
void volume_row(int& volume) {
  const int s = scale;
  font10.Print("<", ALIGN_LEFT, 0, 0);
  if (font10.Contains(input.click_x, input.click_y) && volume > 0) {
    click();
    volume--;
    input.hold_off();
  }
  font10.x += static_cast<float>(22 * s);
  font10.Print(number_text(volume), ALIGN_LEFT, 0, 0);
  font10.x += static_cast<float>(18 * s);
  font10.Print(">", ALIGN_LEFT, 0, 0);
  if (font10.Contains(input.click_x, input.click_y) && volume <= 7) {
    click();
    volume++;
    input.hold_off();
  }
}

} // namespace

void enter_options() {
  phase = "faza1";
  state = "options";
  selection = 1;
  screen_screen2(0);
  pic_title.Blit();
  screen_screen2(1);
  screen2_screen(0);
  screen_fade.frames = fps;
  screen_fade.type = 8;
  screen_fade.direction = 1;
  screen_fade.start();
  input.reset();
}

void options_frame() {
  screen_fade.maluj();
  if (fades_off == 1 && phase == "faza1") phase = "faza4";

  if (phase == "faza1") {
    if (screen_fade.finished == 1) phase = "faza2";
  } else if (phase == "faza2") {
    phase = "faza3";
    screen_screen2(0);
    options_items();
    // A tap kept from the opening can reach "Exit" here; the menu then owns the transition.
    if (state == "options") {
      start_blinds(2, fps / 2, 20);
    }
  } else if (phase == "faza3") {
    if (screen_fade.finished == 1) phase = "faza4";
  } else if (phase == "faza4") {
    pic_title.Blit();
    options_items();
  }
  flip();
}

void options_items() {
  const int s = scale;
  const int h = screen_height();
  const float column = static_cast<float>((h == 600 || h == 272) ? 80 * s : 36 * s);

  // Row 3's value comes first, so that a tap on it is seen before the keys. Toggling is silent.
  font10.style = 0;
  font10.y = static_cast<float>(70 * s);
  if (h == 600) {
    font10.x = static_cast<float>(168 * s);
    font10.Print(fullscreen == 1 ? "YES" : "NO", ALIGN_LEFT, 0, 0);
    if (font10.Contains(input.click_x, input.click_y)) toggle_fullscreen();
  } else {
    font10.x = static_cast<float>(h == 272 ? 180 * s : 130 * s);
    font10.Print(fades_off == 0 ? "YES" : "NO", ALIGN_LEFT, 0, 0);
    if (font10.Contains(input.click_x, input.click_y)) {
      fades_off = toggled(fades_off);
      input.hold_off();
    }
  }

  font10.x = column;
  font10.y = static_cast<float>(30 * s);

  // After hold_off every pressed() of the frame answers 0, so at most one key acts.
  if (input.pressed(PAD_DOWN) == 1 && selection <= 3) {
    click();
    selection++;
    input.hold_off();
  }
  if (input.pressed(PAD_LEFT) == 1 && selection == 1 && music_vol > 0) {
    click();
    music_vol--;
    input.hold_off();
  }
  if (input.pressed(PAD_RIGHT) == 1 && selection == 1 && music_vol <= 7) {
    click();
    music_vol++;
    input.hold_off();
  }
  if (input.pressed(PAD_LEFT) == 1 && selection == 2 && sfx_vol > 0) {
    click();
    sfx_vol--;
    input.hold_off();
  }
  if (input.pressed(PAD_RIGHT) == 1 && selection == 2 && sfx_vol <= 7) {
    click();
    sfx_vol++;
    input.hold_off();
  }
  if (input.pressed(PAD_UP) == 1 && selection > 1) {
    click();
    selection--;
    input.hold_off();
  }
  if (confirm_pressed()) {
    if (selection == 4)
      leave_options(); // the rest of the frame is still drawn with the options rows
    else if (selection == 3)
      toggle_third_row();
  }

  const char* const labels[3] = {"Music Vol:", "Sfx Vol:", h == 600 ? "FullScreen:" : "Fade effects"};
  for (int r = 1; r <= 3; r++) {
    font10.style = (selection == r) ? 1 : 0;
    font10.Print(labels[r - 1], ALIGN_LEFT, 0, 0);
    if (selection == r) underline_choice(font10);
    font10.y += static_cast<float>(20 * s);
  }
  if (h == 600) {
    // On this layout the label reacts to a tap as well as its value.
    font10.y -= static_cast<float>(20 * s);
    if (font10.Contains(input.click_x, input.click_y)) toggle_fullscreen();
  }

  font10.style = (selection == 1) ? 1 : 0;
  font10.x += static_cast<float>(72 * s);
  font10.y = static_cast<float>(30 * s);
  volume_row(music_vol);

  font10.style = (selection == 2) ? 1 : 0;
  font10.x -= static_cast<float>(40 * s);
  font10.y = static_cast<float>(50 * s);
  volume_row(sfx_vol);

  font12.x = column;
  font12.y = static_cast<float>(170 * s);
  font12.style = (selection == 4) ? 1 : 0;
  font12.Print("Exit", ALIGN_LEFT, 0, 0);
  if (selection == 4) underline_choice(font12);
  if (font12.Contains(input.click_x, input.click_y)) leave_options();

  input.clear_pointer(); // a tap acts in one frame only
}
