// The main menu ("intro"): six items over the title picture, and the question asked before a
// new game throws away a saved one.
#include "audio/audio.h"
#include "core/globals.h"
#include "core/input.h"
#include "core/settings.h"
#include "game/hud.h"
#include "game/play.h"
#include "gfx/display.h"
#include "gfx/fade.h"
#include "gfx/sprite.h"
#include "screens/screen_common.h"
#include "screens/screens.h"
#include "text/font.h"

namespace {

const int item_count = 6;
const char* const item_texts[item_count] = {"New game", "Continue", "How to play",
                                            "Options",  "Credits",  "Exit"};

const char* const question_lines[7] = {" ", "ARE YOU SURE???", " ", "/",
                                       " ", "Your saved game", "will be lost."};

// Lays the picture now on the screen over the old one with the blinds of the menu pages.
void start_page_blinds() { start_blinds(1, fps / 3, 50); }

} // namespace

int question_yes_x() {
  const int s = scale;
  int x = 72 * s;
  if (screen_height() == 600) x = 155 * s;
  if (screen_height() == 272) x = 190 * s;
  if (screen_width() == 320) x = 114 * s;
  if (screen_height() == 220) x = 82 * s;
  return x;
}

void enter_menu() {
  switch_music("intro.mod"); // the running track goes on when it already is the menu's
  phase = "faza1";
  state = "intro";
  selection = 0;
  screen_screen2(0);
  screen_fade.frames = fps - fps / 2;
  screen_fade.type = 4;
  screen_fade.set_color(255, 255, 255);
  screen_fade.direction = 8;
  screen_fade.distance_1 = 50 * scale;
  screen_fade.distance_2 = 250 * scale;
  screen_fade.start();
  input.reset();
}

void menu_frame() {
  screen_fade.maluj();
  if (fades_off == 1 && phase == "faza1") phase = "faza5";

  if (phase == "faza1") {
    if (screen_fade.finished == 1) {
      phase = "faza2";
      screen_screen2(0);
      pic_title.Blit();
      screen_screen2(1);
      screen2_screen(0);
      screen_fade.frames = fps - fps / 2;
      screen_fade.distance_1 = 50;
      screen_fade.distance_2 = 50;
      screen_fade.type = 2;
      screen_fade.direction = 8;
      screen_fade.start();
    }
  } else if (phase == "faza2") {
    if (screen_fade.finished == 1) phase = "faza3";
  } else if (phase == "faza3") {
    phase = "faza4";
    screen_screen2(0);
    menu_items();
    // A press kept from the opening can choose an item in this very frame; the screen it
    // entered has set up its own transition, which the menu's must not overwrite.
    if (state == "intro" && phase == "faza4") start_page_blinds();
  } else if (phase == "faza4") {
    if (screen_fade.finished == 1) phase = "faza5";
  } else if (phase == "faza5") {
    pic_title.Blit();
    menu_items();
  } else if (phase == "areyou_faza1") {
    selection = 0;
    phase = "areyou_faza2";
    screen_screen2(0);
    pic_title.Blit();
    new_game_question();
    if (state == "intro" && phase == "areyou_faza2") start_page_blinds();
  } else if (phase == "areyou_faza2") {
    pic_title.Blit();
    new_game_question();
  }
  flip();
}

void menu_items() {
  // hold_off makes every later pressed() of the frame answer 0, so one key acts per frame.
  if (input.pressed(PAD_DOWN) == 1 && selection <= 4) {
    click();
    selection++;
    input.hold_off();
  }
  if (input.pressed(PAD_UP) == 1 && selection > 0) {
    click();
    selection--;
    input.hold_off();
  }
  if (confirm_pressed()) {
    click();
    selection += 10;
    input.hold_off();
  }
  // Escape goes to "Exit", as a desktop player expects; the confirm button then leaves.
  if (input.pressed(KEY_ESCAPE) == 1 && selection != item_count - 1) {
    click();
    selection = item_count - 1;
    input.hold_off();
  }

  const int s = scale;
  const int h = screen_height();
  font12.x = static_cast<float>((h == 600 || h == 272) ? 80 * s : 40 * s);
  font12.y = static_cast<float>(20 * s);
  for (int k = 0; k < item_count; k++) {
    font12.style = (k == selection) ? 1 : 0;
    font12.Print(item_texts[k], ALIGN_LEFT, 0, 0);
    if (k == selection) underline_choice(font12);
    if (font12.Contains(input.click_x, input.click_y)) {
      click();
      selection = k + 10;
    }
    font12.y += static_cast<float>(30 * s);
  }

  switch (selection) {
  case 10:
    if (current_level > 1) {
      phase = "areyou_faza1";
    } else {
      current_level = 1;
      start_level();
    }
    break;
  case 11: start_level(); break;
  case 12: enter_howtoplay(); break;
  case 13: enter_options(); break;
  case 14: enter_credits(); break;
  case 15: running = 0; break;
  default: break;
  }
}

void new_game_question() {
  if (input.pressed(PAD_RIGHT) == 1) {
    click();
    selection++;
    input.hold_off();
  }
  if (input.pressed(PAD_LEFT) == 1) {
    click();
    selection--;
    input.hold_off();
  }
  if (selection > 1) selection = 0;
  if (selection < 0) selection = 1;
  if (confirm_pressed()) {
    click();
    selection += 10;
    input.hold_off();
  }
  answer_by_key(); // Y, N and Escape (no) on a keyboard

  const int s = scale;
  font12.style = 0;
  font12.y = static_cast<float>(30 * s);
  for (const char* line : question_lines) {
    font12.Print(line, ALIGN_CENTER, 0, 0);
    font12.y += static_cast<float>(22 * s);
  }

  font12.x = static_cast<float>(question_yes_x());
  font12.y = static_cast<float>(96 * s);
  font12.style = (selection == 0) ? 1 : 0;
  font12.Print("YES", ALIGN_LEFT, 0, 0);
  if (selection == 0) underline_choice(font12);
  if (font12.Contains(input.click_x, input.click_y)) {
    click();
    selection = 10;
  }
  font12.x += static_cast<float>(64 * s);
  font12.style = (selection == 1) ? 1 : 0;
  font12.Print("NO", ALIGN_LEFT, 0, 0);
  if (selection == 1) underline_choice(font12);
  if (font12.Contains(input.click_x, input.click_y)) {
    click();
    selection = 11;
  }

  if (selection == 10) {
    current_level = 1;
    start_level();
  } else if (selection == 11) {
    enter_menu();
  }
}
