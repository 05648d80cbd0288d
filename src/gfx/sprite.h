// A loaded picture with a drawing position and a frame size: whole pictures, sheets and parts.
#pragma once

struct SDL_Surface;

class sprite {
public:
  float x = 0, y = 0;
  float frame_w = 0, frame_h = 0;
  int w = 0, h = 0;
  SDL_Surface* surface = nullptr;

  sprite() = default;
  ~sprite();
  sprite(const sprite&) = delete;
  sprite& operator=(const sprite&) = delete;

  int Load(const char* folder, const char* name, unsigned char colour_key, unsigned char alpha);
  void Blit();
  void ChooseBlit(int number);
  void BlitPart(int x, int y, int x1, int y1);
  void Alpha(int value);
  void Free(); // releases the picture (shut-down and tests)
  // Takes a picture already in the display's format as Load would leave it (one whole frame).
  void Adopt(SDL_Surface* converted);

private:
  bool blit_reported = false; // this picture's drawing failure has been told
  void report_blit(const char* message);
};
