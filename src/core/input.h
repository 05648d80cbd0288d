// Keys, console buttons and the pointer folded into one table of held codes and one click.
#pragma once

enum {
  PAD_LEFT = 501, PAD_RIGHT = 502, PAD_DOWN = 503, PAD_UP = 504, PAD_START = 505,
  PAD_A = 506, PAD_B = 507, PAD_Y = 508, PAD_X = 509, PAD_L = 510, PAD_R = 511,
  PAD_SELECT = 512, PAD_VOL_UP = 515, PAD_VOL_DOWN = 516, PAD_OTHER = 517,
  // Ctrl+Z on a keyboard: undo on every layout (one of the two codes the pad table leaves free).
  KEY_UNDO = 513
};

// Keyboard symbols the screens read directly (the media layer's own numbers).
enum { KEY_ESCAPE = 27, KEY_N = 110, KEY_Y = 121 };

int key_code(int symbol);   // keyboard symbol -> code
int button_code(int button); // joystick button -> code, or -1 for none

union SDL_Event;

// What the media layer itself reports held at this moment: the key with a symbol, pointer button
// b, joystick button b. poll() compares it with the table to find releases that never reached
// the queue. Tests that fill the queue themselves install their own record of what they pressed.
struct held_state_source {
  bool (*key)(int symbol);
  bool (*pointer)(int button);
  bool (*pad)(int button);
};
extern held_state_source media_layer_held;
void use_media_layer_held_state(); // back to the media layer's own state
// The joystick whose buttons are asked (the display opens it), or null.
void set_held_pad(struct _SDL_Joystick* pad);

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
  // F11 was pressed: the main loop switches full screen. Not a key of the table, so it never
  // turns a page or chooses an item.
  int fullscreen_request;
  // The window's picture was lost (uncovered, or shown again after a minimize): the next flip
  // shows the whole frame. Not the frame's input event.
  int redraw_request;
  // What set each held code: a keyboard symbol, or 1000 + a joystick button; and the pointer
  // button that is down. A release is looked for there when it went missing.
  int held_by[1000];
  int pointer_button;

  void reset();
  void poll();
  void hold_off();
  int pressed(int code) const;
  int pressed_char(int code) const;
  void release_all();
  void clear_pointer();
  static int point_in_rect(int px, int py, int x, int y, int w, int h);

  // One event's effect. Returns whether it was the frame's input event: one that changed the
  // table, the click, the hold or a request. Everything else (pointer motion, focus, a press
  // dropped by a hold, the wheel) changes nothing and is read past in the same poll.
  bool handle_event(const union SDL_Event& event);

private:
  void release_lost_presses();
};

extern input_state input;

// Pointer positions arrive in window pixels; the game's own pixels are window pixels less the
// picture's offset, divided by its whole-number enlargement (set by the display).
void set_pointer_mapping(int scale, int offset_x, int offset_y);
void window_to_game(int& x, int& y);

// Keeps the events the game never reads (pointer motion, joystick axes) out of the queue. The
// media layer forgets this when its video part is restarted: call it after opening the display.
void keep_unread_events_out();

// SIGTERM and SIGINT end the game through the main loop as the close button does, without
// waiting for room in the event queue.
void install_quit_signals();
void forget_quit_signal();
