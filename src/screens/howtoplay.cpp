// How to play: two pages of rules and one page of keys for the device, each turned by any key,
// button or tap.
#include "core/globals.h"
#include "core/input.h"
#include "core/settings.h"
#include "gfx/display.h"
#include "gfx/fade.h"
#include "gfx/sprite.h"
#include "screens/screen_common.h"
#include "screens/screens.h"
#include "text/font.h"
#include "text/paragraph.h"

namespace {

// Two spaces in a row break the line; page 1 ends with two, so its last line stays unstretched.
const char* const help_text_1 =
    "Your aim is to clear all the cells. You begin each level on the cell \"start\" and finish "
    "on the cell \"goal\". You can enter the field \"goal\" only after destroying all cells on "
    "the board. The number you can see on some cells shows how many times you must visit it to "
    "destroy the cell. (eg. leaving the cell with the number \"4\" makes it turn into \"3\"). On "
    "some cells you can see the arrows.  ";

const char* const help_text_2 =
    "When you are in the \"arrow cell\" you can move only in the direction the arrow shows. When "
    "you leave that cell it will be destroyed. The last type of cells are teleports, which are in "
    "pairs - one of it will immediately send you to the second teleport cell (they work only "
    "once).";

// "Keys:", a rule of dashes, a blank line, then one key per line.
#define KEYS_HEADING "Keys:  ----------------     "
const char* const key_texts[5] = {
    KEYS_HEADING "Hard1 - restart  Hard2 - minimize game  Hard3 - save&quit  Hard4 - sound off",
    KEYS_HEADING "1 - restart  3 - save&quit  7 - minimize game  9 - sound off  0 - undo move",
    KEYS_HEADING "A - restart  START - save&quit  B - sound off  X - undo move",
    // Deliberate: the desktop's list names every key a desktop player has, not only the four
    // letters (the keys of the other profiles are theirs alone).
    KEYS_HEADING "Arrows - move  Click a cell next to you - move  R - restart level  "
                 "Q or Esc - save&quit  U or Ctrl+Z - undo move  ` - minimize game  "
                 "F11 - full screen  Y / N - answer a question",
    KEYS_HEADING "Triangle - restart  Circle - save&quit  Square - sound off",
};
#undef KEYS_HEADING

// The hint's keys, in the form of the key list and below it, where every layout has room (the
// list itself stays word for word). Two spaces break the line.
const char* const hint_texts[5] = {
    "? - hint",
    "5 - hint",
    "SELECT - hint  Y - lost warning on/off",
    "H - hint  W - lost warning on/off",
    "Select - hint  Y - lost warning on/off",
};

void closing_lines() {
  const int s = scale;
  font7.y = static_cast<float>(180 * s);
  font7.Print("Click on the screen or press any", ALIGN_CENTER, 0, 0);
  font7.y = static_cast<float>(192 * s);
  font7.Print("button key to continue", ALIGN_CENTER, 0, 0);
}

// Where a page's text stands: its first line, its left and right bounds and its line step.
struct page_place {
  int top, a, b, step;
};

page_place rules_place() {
  const int s = scale;
  const int h = screen_height();
  if (h == 600) return {40 * s, 80 * s, 310 * s, 12 * s};
  // Departure: the wide screen starts the rules 40 pixels down, as its key page does, in a
  // narrower column centred on the screen with the lines 16 apart, so that the text fills the
  // page down to its closing lines instead of clinging to the top edge.
  if (h == 272) return {40 * s, 112 * s, 368 * s, 16 * s};
  // Departure: the portrait screen starts them 24 pixels down and uses its width (20 .. 220),
  // so that no line starts at the top edge and the text still ends above the closing lines.
  if (h == 320 * s) return {24 * s, 20 * s, 220 * s, 12 * s};
  return {4 * s, 30 * s, 180 * s, 12 * s};
}

void rules_page(const char* text) {
  const page_place p = rules_place();
  font7.y = static_cast<float>(p.top);
  font7.style = 0;
  print_paragraph(font7, text, p.step, ALIGN_JUSTIFY, p.a, p.b);
  closing_lines();
}

bool player_pressed() { return input.last_pressed > 0 || input.pointer_down == 1; }

// One press turns one page: the keys and the pointer are forgotten before the next page shows.
void take_press() {
  input.release_all();
  input.clear_pointer();
  input.hold_off();
  click();
}

// The next page is drawn over the bare title picture and revealed by the blinds of page 1.
void start_next_page(void (*page)()) {
  pic_title.Blit();
  screen_screen2(0);
  page();
  screen_screen2(1);
  screen2_screen(0);
  screen_fade.start();
}

// Page 3's key list for a device profile, or nullptr when the profile has none.
const char* help_keys_text(int profile) {
  if (profile < 1 || profile > 5) return nullptr;
  return key_texts[profile - 1];
}

} // namespace

void help_page_1() { rules_page(help_text_1); }

void help_page_2() { rules_page(help_text_2); }

void help_page_3() {
  const int s = scale;
  const int h = screen_height();
  const bool wide = (h == 600 || h == 272);
  font7.y = static_cast<float>(wide ? 40 * s : 4 * s);
  font7.x = static_cast<float>(wide ? 80 * s : 30 * s);
  if (h == 320 * s) { // departure: as the rules pages, clear of the top edge
    font7.y = static_cast<float>(24 * s);
    font7.x = static_cast<float>(20 * s);
  }
  font7.style = 0;
  const char* keys = help_keys_text(device_profile);
  if (keys) {
    print_paragraph(font7, keys, 12 * s, ALIGN_LEFT, 0, 0);
    font7.y = static_cast<float>(140 * s);
    print_paragraph(font7, hint_texts[device_profile - 1], 12 * s, ALIGN_LEFT, 0, 0);
  }
  closing_lines();
}

void enter_howtoplay() {
  phase = "faza1";
  state = "howtoplay";
  screen_screen2(0);
  pic_title.Blit();
  screen_screen2(1);
  screen2_screen(0);
  screen_fade.frames = fps / 2;
  screen_fade.direction = 1;
  screen_fade.type = 1;
  screen_fade.start();
  input.reset();
}

void howtoplay_frame() {
  screen_fade.maluj();
  if (fades_off == 1) {
    if (phase == "faza1") phase = "faza4";
    if (phase == "faza5") phase = "faza7";
    if (phase == "faza8") phase = "faza10";
  }

  if (phase == "faza1") {
    if (screen_fade.finished == 1) phase = "faza2";
  } else if (phase == "faza2") {
    phase = "faza3";
    screen_screen2(0);
    help_page_1();
    start_blinds(2, fps / 2, 20);
  } else if (phase == "faza3") {
    if (screen_fade.finished == 1) phase = "faza4";
  } else if (phase == "faza4") {
    pic_title.Blit();
    help_page_1();
    if (player_pressed()) {
      take_press();
      phase = "faza5";
    }
  } else if (phase == "faza5") {
    start_next_page(help_page_2);
    phase = "faza6";
  } else if (phase == "faza6") {
    if (screen_fade.finished == 1) phase = "faza7";
  } else if (phase == "faza7") {
    pic_title.Blit();
    help_page_2();
    if (player_pressed()) {
      take_press();
      phase = "faza8";
    }
  } else if (phase == "faza8") {
    start_next_page(help_page_3);
    phase = "faza9";
  } else if (phase == "faza9") {
    if (screen_fade.finished == 1) phase = "faza10";
  } else if (phase == "faza10") {
    pic_title.Blit();
    help_page_3();
    if (player_pressed()) {
      take_press();
      enter_menu();
    }
  }
  flip();
}
