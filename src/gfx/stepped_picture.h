// A JPEG picture decoded a few rows at a time, straight into the display's format, so that a
// level's pictures can be decoded over several frames instead of in the one the player waits on.
#pragma once

#include <string>
#include <vector>

struct SDL_Surface;

class stepped_picture {
public:
  stepped_picture() = default;
  ~stepped_picture();
  stepped_picture(const stepped_picture&) = delete;
  stepped_picture& operator=(const stepped_picture&) = delete;

  // Starts on the picture `name` (from the pack, or folder + name), after the same header checks
  // as a sprite's loading. False when it is not one to decode in steps (not a JPEG, a display
  // other than 5-6-5 in memory, the fast paths off, missing, refused): the caller loads it whole,
  // as a sprite does, which also reports what is wrong.
  bool begin(const char* folder, const char* name);
  // Decodes up to `rows` more rows. True when nothing is left to decode (done or failed).
  bool advance(int rows);
  int rows_left() const;
  bool active() const { return state != nullptr; }
  const std::string& name() const { return picture_name; }
  // The finished picture, as SDL_DisplayFormat would have converted the decoded one; the caller
  // owns it. Null, with the reason in SDL_GetError(), when decoding failed or is not finished.
  SDL_Surface* take();
  void cancel();

  struct decoder; // the JPEG library's state

private:
  decoder* state = nullptr;
  std::string picture_name;
};
