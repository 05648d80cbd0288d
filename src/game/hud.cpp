// The in-game controls (restart, save and quit, undo, sound, volumes, minimize) by pointer areas,
// keys and buttons, and the "ARE YOU SURE???" question that restart and save-and-quit open.
#include "game/hud.h"

#include <SDL/SDL.h>

#include "audio/audio.h"
#include "core/globals.h"
#include "core/input.h"
#include "core/settings.h"
#include "game/game_state.h"
#include "game/hint_play.h"
#include "game/play.h"
#include "gfx/display.h"
#include "gfx/sprite.h"
#include "screens/screen_common.h"
#include "screens/screens.h"
#include "text/font.h"

namespace {
const char* const restart_phase = "pytanie_are_you_sure_restart";
const char* const quit_phase = "pytanie_are_you_sure_quit";

// Keys that the key help of device profiles 2 and 4 names (the how-to-play screen's last page).
// Mend: without them that help would promise keys that do nothing; profile 3 keeps its buttons.
enum {
  KEY_BACKQUOTE = 96, KEY_Q = 113, KEY_R = 114, KEY_U = 117,
  KEY_0 = 48, KEY_1 = 49, KEY_3 = 51, KEY_7 = 55, KEY_9 = 57
};
// The hint on every keyboard (H) and the keypad's middle key; W switches the lost-board warning.
enum { KEY_H = 104, KEY_W = 119, KEY_5 = 53 };

bool clicked(const font& f) { return f.Contains(input.click_x, input.click_y); }

void apply_option_volumes() {
  set_volumes(volume_of(music_vol), volume_of(sfx_vol));
  apply_volumes();
}

bool can_undo() { return game.undo_count > 0 && game.move_dir == DIR_NONE; }

void ask_restart() {
  input.release_all();
  click();
  phase = restart_phase;
}

void undo_by_key() {
  input.release_all();
  input.clear_pointer();
  undo_step(game);
}

void suspend_and_minimize() {
  suspended = 1;
  minimize_game();
}

bool inside(const hud_area& a) { return a.contains(input.click_x, input.click_y); }

void pointer_controls() {
  const hud_areas a = hud_areas_now();
  font10.Alpha(255);
  if (inside(a.restart)) {
    click();
    phase = restart_phase;
  }
  // Where the two areas coincide, save-and-quit wins.
  if (inside(a.quit)) {
    click();
    phase = quit_phase;
  }
  if (a.has_window_controls) {
    font7.style = 1;
    font7.y = static_cast<float>(a.minimize.y);
    font7.x = static_cast<float>(a.minimize.x);
    font7.Print("_", ALIGN_LEFT, 0, 0);
    if (inside(a.minimize)) {
      input.clear_pointer();
      suspend_and_minimize();
    }
    font7.x = static_cast<float>(a.close.x);
    font7.Print("X", ALIGN_LEFT, 0, 0);
    if (inside(a.close)) {
      click();
      phase = quit_phase;
    }
  }
  // The layout's "?" area, where it has one.
  if (hint_area_contains(input.click_x, input.click_y)) {
    input.clear_pointer();
    ask_hint();
  }
  if (inside(a.undo) && can_undo()) {
    input.clear_pointer();
    undo_step(game);
  }
  if (a.has_sound) {
    font10.x = static_cast<float>(a.sound.x);
    font10.y = static_cast<float>(a.sound.y);
    font10.style = a.sound_style;
    font10.Print(a.sound_text, ALIGN_LEFT, 0, 0);
    if (inside(a.sound)) {
      input.clear_pointer();
      toggle_sound();
    }
  }
}

void change_volumes(int delta) {
  if (delta > 0) {
    if (music_vol < 8) music_vol++;
    if (sfx_vol < 8) sfx_vol++;
  } else {
    if (music_vol > 0) music_vol--;
    if (sfx_vol > 0) sfx_vol--;
  }
  input.release_all();
  sound_on = 1;
  apply_option_volumes();
}

void key_controls() {
  const int p = device_profile;
  const bool desktop = p == 4, keypad = p == 2, touch = p == 1;
  // Mend: the keypad's 1 restarts as its help says (r works on every profile).
  if (input.pressed(PAD_A) || input.pressed_char(KEY_R) || (keypad && input.pressed(KEY_1)))
    ask_restart();
  // START is not released: still held in the next frame it confirms the question, so one
  // press saves and quits on the console.
  if (input.pressed(PAD_START)) {
    click();
    phase = quit_phase;
  }
  // Mend: save and quit on the keys the help names for the desktop (q), the keypad (3) and the
  // touch device (Hard3), and on Escape everywhere; released, so that the question waits.
  if ((desktop && input.pressed_char(KEY_Q)) || (keypad && input.pressed(KEY_3)) ||
      (touch && input.pressed(PAD_Y)) || input.pressed(KEY_ESCAPE)) {
    input.release_all();
    click();
    phase = quit_phase;
  }
  // Mend: the keypad's 9 and the touch device's Hard4 switch the sound as their help says; the
  // touch device's Hard2 minimizes instead.
  if ((input.pressed(PAD_B) && !touch) || (keypad && input.pressed(KEY_9)) ||
      (touch && input.pressed(PAD_X))) {
    input.release_all();
    toggle_sound();
  }
  if (input.pressed(PAD_VOL_UP)) change_volumes(1);
  if (input.pressed(PAD_VOL_DOWN)) change_volumes(-1);
  // Mend: undo also on the desktop's u, the keypad's 0 and Ctrl+Z, as their help says.
  if (((input.pressed(PAD_X) && !touch) || (desktop && input.pressed_char(KEY_U)) ||
       (keypad && input.pressed(KEY_0)) || input.pressed(KEY_UNDO)) &&
      can_undo())
    undo_by_key();
  // The hint: H, the console's SELECT, L and R (free in play), the keypad's 5.
  if (input.pressed_char(KEY_H) || input.pressed(PAD_SELECT) || input.pressed(PAD_L) ||
      input.pressed(PAD_R) || (keypad && input.pressed(KEY_5))) {
    input.release_all();
    ask_hint();
  }
  // The lost-board warning: W, or the console's Y (which only confirms questions there; the
  // touch device's Hard3 sends the same code and saves and quits).
  if (input.pressed_char(KEY_W) || (input.pressed(PAD_Y) && !touch)) {
    input.release_all();
    toggle_lost_warning();
  }
  // Mend: minimize on the desktop's `, the keypad's 7 and the touch device's Hard2, as their
  // help says. The key is released so that it is not seen again when the window comes back.
  if ((desktop && input.pressed_char(KEY_BACKQUOTE)) || (keypad && input.pressed(KEY_7)) ||
      (touch && input.pressed(PAD_B))) {
    input.release_all();
    suspend_and_minimize();
  }
}
} // namespace

bool hud_area::contains(int px, int py) const {
  return input_state::point_in_rect(px, py, x, y, w, h) == 1;
}

hud_areas hud_areas_now() {
  const int s = scale, h = screen_height(), w = screen_width();
  hud_areas a;
  // Mend: the restart, save-and-quit and undo areas are as wide as the buttons the play
  // picture draws for them (the width of "Sound Off"), from the first frame on every profile;
  // they took the width of whatever font10 had printed last, 0 until the options were shown.
  const int button_w = font10.TextWidth("Sound Off");
  const int button_h = font10.style_step;
  auto at = [&](int x, int y) { return hud_area{x, y, button_w, button_h}; };
  if (h == 240 * s) {
    a.restart = a.quit = at(s, s);
    a.undo = at(s, 225 * s);
  } else if (h == 600) {
    a.restart = at(310 * s, 10 * s);
    a.quit = at(310 * s, 30 * s);
    a.undo = at(310 * s, 50 * s);
  } else if (h == 272) {
    // Mend: on the wide screen the undo area stood at y 305, below the screen; it sits beside
    // save-and-quit in the strip under the board, where the play picture draws both.
    a.restart = a.quit = at(s, 241 * s);
    a.undo = at(wide_undo_x * s, 241 * s);
  } else {
    a.restart = a.quit = at(s, 241 * s);
    a.undo = at(s, 305 * s);
  }
  a.has_sound = device_profile == 1 || device_profile == 4;
  a.sound_text = sound_on == 1 ? "Sound On" : "Sound Off";
  const int text_w = font10.TextWidth(a.sound_text);
  if (h == 240 * s) {
    a.sound = {w - text_w, 225 * s, text_w, button_h};
    a.sound_style = 1;
  } else if (h == 600) {
    a.sound = {310 * s, 70 * s, text_w, button_h};
  } else {
    a.sound = {w - text_w, 305 * s, text_w, button_h};
  }
  a.has_window_controls = device_profile == 1;
  const int line_h = font7.style_step;
  const int minimize_w = font7.TextWidth("_"), close_w = font7.TextWidth("X");
  a.minimize = {228 * s - minimize_w, s, minimize_w, line_h}; // "_" ends at 228
  a.close = {w - close_w, s, close_w, line_h};                 // "X" at the right edge
  return a;
}

bool hud_claims(int px, int py) {
  if (device_profile == 2) return false; // keys only
  const hud_areas a = hud_areas_now();
  for (const hud_area& r : {a.restart, a.quit, a.undo})
    if (r.contains(px, py)) return true;
  if (a.has_sound && a.sound.contains(px, py)) return true;
  return a.has_window_controls && (a.minimize.contains(px, py) || a.close.contains(px, py));
}

void answer_by_key() {
  int answer = 0;
  if (input.pressed(KEY_ESCAPE) || input.pressed(KEY_N)) answer = 11;
  else if (input.pressed(KEY_Y)) answer = 10;
  if (answer == 0) return;
  click();
  selection = answer;
  input.hold_off();
}

void hud_frame() {
  if (device_profile != 2) pointer_controls();
  key_controls();
}

void toggle_sound() {
  if (sound_on == 1) {
    sound_on = 0;
    set_volumes(0, 0);
    apply_volumes();
  } else {
    sound_on = 1;
    apply_option_volumes();
  }
}

void minimize_game() {
  set_volumes(0, 0);
  apply_volumes();
  SDL_WM_IconifyWindow();
}

void question_frame(int kind) {
  const int s = scale, h = screen_height(), w = screen_width();
  pic_areyou.Blit();
  if (input.pressed(PAD_RIGHT)) {
    click();
    selection++;
    input.hold_off();
  }
  if (input.pressed(PAD_LEFT)) {
    click();
    selection--;
    input.hold_off();
  }
  if (selection > 1) selection = 0;
  if (selection < 0) selection = 1;
  if (input.pressed(PAD_START) || input.pressed(PAD_A) || input.pressed(PAD_B) ||
      input.pressed(PAD_X) || input.pressed(PAD_Y)) {
    click();
    selection += 10;
    input.hold_off();
  }
  answer_by_key(); // Y, N and Escape (no) on a keyboard
  const char* const lines[5] = {kind == 1 ? "Restart level" : "Save & Quit", "ARE YOU SURE???",
                                " ", "/", " "};
  font12.style = 0;
  int y = 80 * s;
  for (const char* line : lines) {
    font12.y = static_cast<float>(y);
    font12.Print(line, ALIGN_CENTER, 0, 0);
    y += 22 * s;
  }
  int yes_x = 72 * s; // later matches win
  if (h == 600) yes_x = 155 * s;
  if (h == 272) yes_x = 190 * s;
  if (w == 320) yes_x = 114 * s;
  if (h == 220) yes_x = 82 * s;
  font12.x = static_cast<float>(yes_x);
  font12.y = static_cast<float>(146 * s);
  font12.style = selection == 0 ? 1 : 0;
  font12.Print("YES", ALIGN_LEFT, 0, 0);
  if (selection == 0) underline_choice(font12);
  if (clicked(font12)) {
    click();
    selection = 10;
  }
  font12.x += static_cast<float>(64 * s);
  font12.style = selection == 1 ? 1 : 0;
  font12.Print("NO", ALIGN_LEFT, 0, 0);
  if (selection == 1) underline_choice(font12);
  if (clicked(font12)) {
    click();
    selection = 11;
  }
  if (selection == 10) {
    if (kind == 1) {
      start_level();
    } else {
      save_options(1);
      enter_menu();
    }
  } else if (selection == 11) {
    input.release_all();
    phase = "faza6";
  }
}
