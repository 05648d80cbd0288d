// Input: one acted-on event per frame into a table of held codes, a pointer click and a short hold
// that doubles as key repeat; events the game ignores never use up a frame.
#include "core/input.h"

#include <SDL/SDL.h>
#include <csignal>
#include <cstdint>
#include <cstring>

#include "core/clock.h"

input_state input;

namespace {
// Events the game never reads, kept out of the queue altogether: a real mouse sends hundreds of
// motion events a second, which filled the 128-event queue and pushed out key releases.
const Uint8 unread_events[] = {SDL_MOUSEMOTION, SDL_JOYAXISMOTION, SDL_JOYBALLMOTION,
                               SDL_JOYHATMOTION};
// Enough to read any backlog in one poll, and a bound should events arrive as fast as they go.
const int events_per_poll = 4096;
const int joystick_held = 1000; // held_by values from here on are joystick buttons

int pointer_scale = 1, pointer_offset_x = 0, pointer_offset_y = 0;

volatile std::sig_atomic_t quit_signalled = 0;
extern "C" void on_quit_signal(int) { quit_signalled = 1; }

bool key_held_now(int symbol) {
  int count = 0;
  const Uint8* state = SDL_GetKeyState(&count);
  return state && symbol >= 0 && symbol < count && state[symbol] != 0;
}
bool pointer_held_now(int button) {
  return button >= 1 && button <= 8 && (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON(button)) != 0;
}
SDL_Joystick* held_pad;
bool pad_held_now(int button) {
  // Without the joystick there is nothing to ask: its presses stand until their releases come.
  return !held_pad || SDL_JoystickGetButton(held_pad, button) != 0;
}

// Whether a release of this kind waits in the queue: then it is read in its turn.
bool release_waiting(Uint8 type, int id) {
  SDL_Event waiting[128];
  int n = SDL_PeepEvents(waiting, 128, SDL_PEEKEVENT, SDL_EVENTMASK(type));
  for (int i = 0; i < n; i++) {
    const SDL_Event& e = waiting[i];
    if (type == SDL_KEYUP && e.key.keysym.sym == id) return true;
    if (type == SDL_JOYBUTTONUP && e.jbutton.button == id) return true;
    if (type == SDL_MOUSEBUTTONUP) return true;
  }
  return false;
}

bool wheel(int button) { return button == SDL_BUTTON_WHEELUP || button == SDL_BUTTON_WHEELDOWN; }
} // namespace

held_state_source media_layer_held = {key_held_now, pointer_held_now, pad_held_now};

void use_media_layer_held_state() { media_layer_held = {key_held_now, pointer_held_now, pad_held_now}; }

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

bool input_state::handle_event(const SDL_Event& event) {
  switch (event.type) {
  case SDL_MOUSEBUTTONDOWN: {
    // Deliberate: the wheel turns, it does not click (a scroll over a menu chose its item).
    if (wheel(event.button.button) || hold != 0) return false;
    int x = event.button.x, y = event.button.y;
    window_to_game(x, y);
    press_x = click_x = x;
    press_y = click_y = y;
    pointer_down = 1;
    pointer_button = event.button.button;
    return true;
  }
  case SDL_MOUSEBUTTONUP:
    if (wheel(event.button.button)) return false;
    hold = 0;
    press_x = press_y = click_x = click_y = 0;
    pointer_down = 0;
    return true;
  case SDL_KEYDOWN: {
    const int symbol = event.key.keysym.sym;
    if (symbol == SDLK_F11) { // a window command, taken whatever the hold says
      fullscreen_request = 1;
      return true;
    }
    if (hold != 0) return false;
    int c = key_code(symbol);
    if (symbol == SDLK_z && (event.key.keysym.mod & KMOD_CTRL)) c = KEY_UNDO;
    if (c < 0 || c >= 1000) return false;
    keys[c] = 1;
    held_by[c] = symbol;
    last_pressed = c;
    return true;
  }
  case SDL_KEYUP: {
    const int symbol = event.key.keysym.sym;
    int c = key_code(symbol);
    if (c >= 0 && c < 1000) keys[c] = 0;
    if (symbol == SDLK_z) keys[KEY_UNDO] = 0;
    hold = 0;
    return true;
  }
  case SDL_JOYBUTTONDOWN: {
    if (hold != 0) return false;
    int c = button_code(event.jbutton.button);
    if (c < 0) return false;
    keys[c] = 1;
    held_by[c] = joystick_held + event.jbutton.button;
    last_pressed = c;
    return true;
  }
  case SDL_JOYBUTTONUP: {
    int c = button_code(event.jbutton.button);
    if (c < 0) return false;
    keys[c] = 0;
    hold = 0; // a release ends the hold, as a key release does
    return true;
  }
  case SDL_QUIT: // the window's close button ends the game like the menu's Exit
    quit_request = 1;
    return true;
  // Only the classic media layer repaints an uncovered window itself; sdl12-compat asks the game.
  case SDL_VIDEOEXPOSE:
    redraw_request = 1;
    return false;
  case SDL_ACTIVEEVENT:
    if (event.active.gain) redraw_request = 1;
    return false;
  default:
    return false;
  }
}

// A press whose release was lost (a full queue drops events) would stay held for good: a held
// direction walks on by itself. Where the media layer reports the key, button or pointer up and
// no release of it waits in the queue, it is released here as its release would have done. This
// runs before the frame's event, so even a lost quick tap has been seen for one frame.
void input_state::release_lost_presses() {
  static_assert(sizeof keys % 8 == 0, "the key table is read eight codes at a time");
  for (size_t block = 0; block < sizeof keys; block += 8) {
    // The table is almost all zeros, every frame: eight codes with none held are passed at once.
    std::uint64_t eight;
    std::memcpy(&eight, keys + block, sizeof eight);
    if (eight == 0) continue;
    for (size_t c = block; c < block + 8; c++) {
      if (!keys[c]) continue;
      const int by = held_by[c];
      if (by <= 0) continue;
      const bool pad = by >= joystick_held;
      const int id = pad ? by - joystick_held : by;
      if (pad ? media_layer_held.pad(id) : media_layer_held.key(id)) continue;
      if (release_waiting(pad ? SDL_JOYBUTTONUP : SDL_KEYUP, id)) continue;
      keys[c] = 0;
      hold = 0;
    }
  }
  if (pointer_down == 1 && !media_layer_held.pointer(pointer_button) &&
      !release_waiting(SDL_MOUSEBUTTONUP, 0)) {
    hold = 0;
    clear_pointer();
  }
}

void input_state::poll() {
  if (quit_signalled) quit_request = 1;
  if (hold > 0) hold--;
  if (hold == 0 && pointer_down == 1) { // a held pointer presents its click again
    click_x = press_x;
    click_y = press_y;
    hold = hold_len;
  }
  release_lost_presses();
  // One acted-on event per frame, as before; whatever changes nothing is read past at once, so a
  // key or click is acted on in the frame after it arrives however much else arrives with it.
  SDL_Event event;
  for (int n = 0; n < events_per_poll && SDL_PollEvent(&event); n++)
    if (handle_event(event)) break;
}

void set_pointer_mapping(int scale, int offset_x, int offset_y) {
  pointer_scale = scale < 1 ? 1 : scale;
  pointer_offset_x = offset_x;
  pointer_offset_y = offset_y;
}

void window_to_game(int& x, int& y) {
  // A point in the border around the picture lies off the game's screen, left or above it, so
  // that it falls in no button; (0, 0) stays "no click" only where it is the game's own corner.
  auto map = [](int v, int offset) {
    const int inside = v - offset;
    return inside < 0 ? -1 : inside / pointer_scale;
  };
  x = map(x, pointer_offset_x);
  y = map(y, pointer_offset_y);
}

void set_held_pad(SDL_Joystick* pad) { held_pad = pad; }

void keep_unread_events_out() {
  // Changing an event's state empties the whole queue in the media layer, so this is done only
  // when the display has just been opened, never while the game reads input.
  for (Uint8 type : unread_events)
    if (SDL_EventState(type, SDL_QUERY) != SDL_IGNORE) SDL_EventState(type, SDL_IGNORE);
}

void install_quit_signals() {
  std::signal(SIGTERM, on_quit_signal);
  std::signal(SIGINT, on_quit_signal);
}

void forget_quit_signal() { quit_signalled = 0; }
