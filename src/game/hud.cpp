// The in-game controls (restart, save and quit, undo, sound, volumes, minimize) by pointer areas,
// keys and buttons, and the "ARE YOU SURE???" question that restart and save-and-quit open.
#include "game/hud.h"

#include <SDL/SDL.h>

#include "audio/audio.h"
#include "core/globals.h"
#include "core/input.h"
#include "core/settings.h"
#include "game/game_state.h"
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

// The pointer areas of device profiles 1, 3, 4 and 5. The restart, save-and-quit and undo areas
// draw nothing: font10 is put at the area's corner and its last printed width is the area.
void pointer_controls() {
  const int s = scale, h = screen_height();
  float corner_x, corner_y, undo_x, undo_y;
  if (h == 240 * s) {
    corner_x = s, corner_y = s;
    undo_x = s, undo_y = 225 * s;
  } else if (h == 600) {
    corner_x = 310 * s, corner_y = 10 * s;
    undo_x = 310 * s, undo_y = 50 * s;
  } else {
    corner_x = s, corner_y = 241 * s;
    undo_x = s, undo_y = 305 * s;
  }
  font10.x = corner_x;
  font10.y = corner_y;
  font10.Alpha(255);
  if (clicked(font10)) {
    click();
    phase = restart_phase;
  }
  // Where the two areas coincide, save-and-quit wins.
  if (h == 600) {
    font10.x = static_cast<float>(310 * s);
    font10.y = static_cast<float>(30 * s);
  }
  if (clicked(font10)) {
    click();
    phase = quit_phase;
  }
  if (device_profile == 1) {
    font7.style = 1;
    font7.x = static_cast<float>(s);
    font7.y = static_cast<float>(s);
    font7.Print("_", ALIGN_RIGHT, 10, 228 * s);
    if (clicked(font7)) {
      input.clear_pointer();
      suspend_and_minimize();
    }
    font7.Print("X", ALIGN_RIGHT, 0, 0);
    if (clicked(font7)) {
      click();
      phase = quit_phase;
    }
  }
  font10.x = undo_x;
  font10.y = undo_y;
  if (clicked(font10) && can_undo()) {
    input.clear_pointer();
    undo_step(game);
  }
  if (device_profile == 1 || device_profile == 4) {
    const char* text = sound_on == 1 ? "Sound On" : "Sound Off";
    if (h == 240 * s) {
      font10.y = static_cast<float>(225 * s);
      font10.style = 1;
      font10.Print(text, ALIGN_RIGHT, 0, 0);
    } else if (h == 600) {
      font10.x = static_cast<float>(310 * s);
      font10.y = static_cast<float>(70 * s);
      font10.style = 0;
      font10.Print(text, ALIGN_LEFT, 0, 0);
    } else {
      font10.y = static_cast<float>(305 * s);
      font10.style = 0;
      font10.Print(text, ALIGN_RIGHT, 0, 0);
    }
    if (clicked(font10)) {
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
  const bool desktop = device_profile == 4, keypad = device_profile == 2;
  // Mend: the keypad's 1 restarts as its help says (r works on every profile).
  if (input.pressed(PAD_A) || input.pressed_char(KEY_R) || (keypad && input.pressed(KEY_1)))
    ask_restart();
  // START is not released: still held in the next frame it confirms the question, so one
  // press saves and quits on the console.
  if (input.pressed(PAD_START)) {
    click();
    phase = quit_phase;
  }
  // Mend: save and quit on the keys the help names for the desktop (q) and the keypad (3);
  // released, since neither confirms the question.
  if ((desktop && input.pressed_char(KEY_Q)) || (keypad && input.pressed(KEY_3))) {
    input.release_all();
    click();
    phase = quit_phase;
  }
  // Mend: the keypad's 9 switches the sound as its help says.
  if (input.pressed(PAD_B) || (keypad && input.pressed(KEY_9))) {
    input.release_all();
    toggle_sound();
  }
  if (input.pressed(PAD_VOL_UP)) change_volumes(1);
  if (input.pressed(PAD_VOL_DOWN)) change_volumes(-1);
  // Mend: undo also on the desktop's u and the keypad's 0, as their help says.
  if ((input.pressed(PAD_X) || (desktop && input.pressed_char(KEY_U)) ||
       (keypad && input.pressed(KEY_0))) &&
      can_undo())
    undo_by_key();
  // Mend: minimize on the desktop's ` and the keypad's 7, as their help says. The key is
  // released so that it is not seen again when the window comes back.
  if ((desktop && input.pressed_char(KEY_BACKQUOTE)) || (keypad && input.pressed(KEY_7))) {
    input.release_all();
    suspend_and_minimize();
  }
}
} // namespace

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
