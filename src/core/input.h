// Keys, console buttons and the pointer folded into one table of held codes and one click.
#pragma once

enum {
  PAD_LEFT = 501, PAD_RIGHT = 502, PAD_DOWN = 503, PAD_UP = 504, PAD_START = 505,
  PAD_A = 506, PAD_B = 507, PAD_Y = 508, PAD_X = 509, PAD_L = 510, PAD_R = 511,
  PAD_SELECT = 512, PAD_VOL_UP = 515, PAD_VOL_DOWN = 516, PAD_OTHER = 517
};

int key_code(int symbol);   // keyboard symbol -> code
int button_code(int button); // joystick button -> code, or -1 for none

class input_state {
public:
  unsigned char keys[1000];
  int press_x, press_y;
  int click_x, click_y;
  unsigned char pointer_down;
  int last_pressed;
  int quit_request;
  int hold;
  int hold_len;

  void reset();
  void poll();
  void hold_off();
  int pressed(int code) const;
  int pressed_char(int code) const;
  void release_all();
  void clear_pointer();
  static int point_in_rect(int px, int py, int x, int y, int w, int h);

  // One event's effect; poll() feeds it the one event it takes from the queue.
  void handle_event(const union SDL_Event& event);
};

extern input_state input;
