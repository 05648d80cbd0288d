// In-game controls (restart, save and quit, undo, sound, volumes, minimize) and the question.
#pragma once

void hud_frame();
void question_frame(int kind);
void toggle_sound();
void minimize_game();

// One pointer area of the in-game controls, in screen pixels; a point on its border is outside.
struct hud_area {
  int x = 0, y = 0, w = 0, h = 0;
  bool contains(int px, int py) const;
};

// The pointer areas of the in-game controls on this layout, for the device profile and the
// sound setting now. Which of them are offered is the profile's (profile 2 has none).
struct hud_areas {
  hud_area restart, quit, undo;
  bool has_sound = false; // "Sound On" / "Sound Off", profiles 1 and 4
  hud_area sound;
  const char* sound_text = "";
  int sound_style = 0;
  bool has_window_controls = false; // "_" and "X", profile 1
  hud_area minimize, close;
};
hud_areas hud_areas_now();
// Whether a click at (px, py) falls on one of the in-game controls offered on this profile.
bool hud_claims(int px, int py);

// The wide screen's undo area, beside save-and-quit under the board (x at scale 1).
const int wide_undo_x = 72;

// A question's answer from a keyboard, as a tap on it: Y chooses YES (selection 10), N or Escape
// NO (11), with the click and a hold.
void answer_by_key();
