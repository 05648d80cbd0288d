// Input: one event per frame into a table of held codes, a pointer click and a short hold that
// doubles as key repeat.
#include "core/input.h"

#include <SDL/SDL.h>
#include <cstring>

#include "core/clock.h"

input_state input;

int key_code(int symbol) {
  switch (symbol) {
  case 13: return PAD_START;
  case 37: return PAD_LEFT;
  case 38: return PAD_UP;
  case 39: return PAD_RIGHT;
  case 40: return PAD_DOWN;
  case 193: return PAD_A;
  case 194: return PAD_B;
  case 195: return PAD_Y;
  case 196: return PAD_X;
  // The media layer's own cursor keys, so that a desktop keyboard moves the marker and menus.
  case SDLK_UP: return PAD_UP;
  case SDLK_DOWN: return PAD_DOWN;
  case SDLK_RIGHT: return PAD_RIGHT;
  case SDLK_LEFT: return PAD_LEFT;
  default: return symbol;
  }
}

int button_code(int button) {
  static const int codes[19] = {PAD_UP,    PAD_OTHER, PAD_LEFT,  PAD_OTHER, PAD_DOWN,
                                PAD_OTHER, PAD_RIGHT, PAD_OTHER, PAD_START, PAD_SELECT,
                                PAD_L,     PAD_R,     PAD_A,     PAD_B,     PAD_Y,
                                PAD_X,     PAD_VOL_UP, PAD_VOL_DOWN, PAD_OTHER};
  if (button < 0 || button > 18) return -1;
  return codes[button];
}

void input_state::reset() {
  std::memset(keys, 0, sizeof keys);
  hold_len = clock_rate() / 2;
  press_x = press_y = click_x = click_y = 0;
  pointer_down = 0;
  last_pressed = 0;
  quit_request = 0;
  hold = 0;
}

void input_state::hold_off() { hold = hold_len; }

int input_state::pressed(int code) const {
  if (hold > 0 || code < 0 || code >= 1000) return 0;
  return keys[code];
}

int input_state::pressed_char(int code) const { return pressed(code & 0xff); }

void input_state::release_all() {
  std::memset(keys, 0, sizeof keys);
  last_pressed = 0;
}

void input_state::clear_pointer() {
  pointer_down = 0;
  click_x = click_y = press_x = press_y = 0;
}

int input_state::point_in_rect(int px, int py, int x, int y, int w, int h) {
  return x < px && px < x + w && y < py && py < y + h;
}

void input_state::handle_event(const SDL_Event& event) {
  switch (event.type) {
  case SDL_MOUSEBUTTONDOWN:
    if (hold == 0) {
      press_x = click_x = event.button.x;
      press_y = click_y = event.button.y;
      pointer_down = 1;
    }
    break;
  case SDL_MOUSEBUTTONUP:
    hold = 0;
    press_x = press_y = click_x = click_y = 0;
    pointer_down = 0;
    break;
  case SDL_KEYDOWN:
    if (hold == 0) {
      int c = key_code(event.key.keysym.sym);
      if (c >= 0 && c < 1000) {
        keys[c] = 1;
        last_pressed = c;
      }
    }
    break;
  case SDL_KEYUP: {
    int c = key_code(event.key.keysym.sym);
    if (c >= 0 && c < 1000) keys[c] = 0;
    hold = 0;
    break;
  }
  case SDL_JOYBUTTONDOWN:
    if (hold == 0) {
      int c = button_code(event.jbutton.button);
      if (c >= 0) {
        keys[c] = 1;
        last_pressed = c;
      }
    }
    break;
  case SDL_JOYBUTTONUP: {
    int c = button_code(event.jbutton.button);
    if (c >= 0) {
      keys[c] = 0;
      hold = 0; // a release ends the hold, as a key release does
    }
    break;
  }
  case SDL_QUIT: // the window's close button ends the game like the menu's Exit
    quit_request = 1;
    break;
  default:
    break;
  }
}

void input_state::poll() {
  if (hold > 0) hold--;
  if (hold == 0 && pointer_down == 1) { // a held pointer presents its click again
    click_x = press_x;
    click_y = press_y;
    hold = hold_len;
  }
  SDL_Event event;
  if (SDL_PollEvent(&event)) handle_event(event);
}
