// The headless test driver: starts the real game under SDL's dummy drivers against a media folder
// of the test's choosing, steps main-loop passes without the clock's sleep, injects input at
// chosen frames, and reads state, files and screen pixels.
#pragma once
#include <SDL/SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kelvaro_test {

// A fresh temporary game folder; media_source (a folder) is linked or copied in as "media/".
// With an empty source an empty media/ folder is made. The folder is removed by the destructor.
class game_folder {
public:
  explicit game_folder(const std::string& media_source = "", bool copy = true);
  ~game_folder();
  game_folder(const game_folder&) = delete;
  game_folder& operator=(const game_folder&) = delete;
  const std::string& path() const { return root; }
  std::string media() const { return root + "/media/"; }
  void write(const std::string& name, const std::string& bytes) const; // into media/
  std::string read(const std::string& name) const;                     // from media/ ("" if none)
  bool exists(const std::string& name) const;

private:
  std::string root;
};

// The shipped media sets, by name: "desktop" (media/), "console", "portrait", "wide".
std::string media_set(const std::string& name);

class game_driver {
public:
  game_driver();
  ~game_driver();

  // Starts the game in folder (which holds media/): chdir there, app_startup, then seeds rand().
  // Returns app_startup's result.
  int start(const std::string& folder, unsigned seed = 1);
  void stop(); // shut-down, as the end of the main loop does (safe to call twice)

  // Runs main-loop passes; the frame clock's sleep is replaced by a virtual clock.
  void step(int frames = 1);
  // Runs passes until pred() holds or max_frames have run; returns whether it held.
  template <class Pred> bool run_until(Pred pred, int max_frames) {
    for (int i = 0; i < max_frames; i++) {
      if (pred()) return true;
      step();
    }
    return pred();
  }
  int frame() const { return frame_no; }

  // Input, queued for the frame given (default: the next pass). sym is an SDL key symbol, mod
  // the modifier keys held with it (KMOD_CTRL, ...).
  void key_down(int sym, int at_frame = -1, int mod = 0);
  void key_up(int sym, int at_frame = -1);
  void key_press(int sym, int hold_frames = 1, int at_frame = -1); // down, then up later
  void button_down(int button, int at_frame = -1);
  void button_up(int button, int at_frame = -1);
  void mouse_down(int x, int y, int at_frame = -1);
  void mouse_up(int x, int y, int at_frame = -1);
  void tap(int x, int y, int hold_frames = 1, int at_frame = -1);
  void quit(int at_frame = -1);
  void push(const SDL_Event& event, int at_frame = -1);
  // The key is let go, but its release never reaches the queue (a full queue drops events):
  // only the media layer's own record of held keys knows.
  void key_up_lost(int sym, int at_frame = -1);
  // n pointer motion events at the frame given, as a real mouse sends them.
  void motion(int n, int at_frame = -1);

  // Screen pixels as 0xRRGGBB.
  uint32_t pixel(int x, int y) const;
  bool save_png(const std::string& path) const;
  uint32_t screen_checksum() const;
  bool running() const;

private:
  struct queued {
    SDL_Event event;
    bool lost; // the media layer's state changes, the queue never sees it
  };
  std::multimap<int, queued> pending;
  int frame_no = 0;
  bool started = false;
  std::string old_cwd;
};

// The media layer's record of held keys, pointer and joystick buttons, as the events put into
// its queue leave it: the driver and tests that push events themselves keep it with note_pushed,
// and install_held_model makes input's check for lost releases read it.
void note_pushed(const SDL_Event& event);
void install_held_model(); // also forgets everything held

// FNV-1a over a surface's pixels as 0xRRGGBB.
uint32_t surface_checksum(SDL_Surface* surface);
// Writes any SDL surface as a PNG (no compression library needed).
bool save_surface_png(SDL_Surface* surface, const std::string& path);
// Captures what the code under test writes to the standard error stream.
class stderr_capture {
public:
  stderr_capture();
  ~stderr_capture();
  std::string text(); // everything written so far (stops capturing)

private:
  int saved_fd = -1;
  std::string file;
  bool done = false;
  std::string captured;
};

} // namespace kelvaro_test
