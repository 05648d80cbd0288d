// The window the game is shown in, and the whole-number enlargement of the finished frame into it.
// The game always draws into a 16-bit picture of its layout's size (`screen`); when the window is
// larger (a scale of 2 or more, or a full screen bigger than the layout) or of the desktop's own
// depth, the flip enlarges and converts the frame into the window in one pass.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct SDL_Surface;
struct SDL_Rect;

// The scale asked for on the command line (--scale N); 0 chooses the largest that fits the screen.
extern int window_scale_request;
const int max_window_scale = 8;

// Sets the video mode for a game of w x h pixels and returns the picture the game draws on: the
// window itself when it is of the game's size and 16 bits deep (the consoles, the test driver),
// otherwise the game's own picture, which lives on across re-openings. `flags` are the mode
// flags for a window of the game's own size. Null when no mode could be set.
SDL_Surface* window_open(int w, int h, uint32_t flags, int full);
// The media layer's mode setter, or one standing in for a display (null: the media layer's).
using window_mode_setter = SDL_Surface* (*)(int w, int h, int bpp, unsigned flags);
void window_set_mode_function(window_mode_setter f);
// Shows the finished frame: the media layer's flip, or the enlargement of the rows that changed.
// -1 when the media layer refused.
int window_present();
// The next flip shows the whole frame, changed or not: the window's picture was lost (uncovered
// where nothing kept it, or shown again after a minimize).
void window_show_whole_frame();
// How many frames have been handed to the media layer (a still frame is not handed again).
unsigned long window_frames_shown();
// Whether a still frame on a window the game draws on itself is flipped again: 1 no, 0 yes,
// -1 as the media layer in use makes worth it (not with the classic library, whose flip of a
// picture in memory costs no more than the comparison).
void window_skip_still_frames(int on);
// Forgets the game's own picture (the media layer frees the window itself).
void window_close();
// The whole-number scale the window shows the game at, and where the picture starts in it.
int window_scale();
int window_offset_x();
int window_offset_y();

// Pictures converted to the game's drawing format: what SDL_DisplayFormat and
// SDL_DisplayFormatAlpha make when the game draws on the window itself, whatever the window is.
SDL_Surface* game_format(SDL_Surface* picture);
SDL_Surface* game_format_alpha(SDL_Surface* picture);

// The largest whole scale from 1 to max_window_scale at which w x h fits into room_w x room_h.
int fitting_scale(int w, int h, int room_w, int room_h);
// The scale a window opens at for a w x h game on a desktop of desk_w x desk_h (0 when not
// known): the one asked for, or the largest that leaves room for the desktop's panels and the
// window's frame.
int window_scale_for(int w, int h, int desk_w, int desk_h, int requested);

// Enlarges 16-bit 5-6-5 rows into a picture of 16 or 32 bits a pixel, converting each pixel as the
// media layer's own blit converts it: two 256-entry tables, one for each byte of the pixel.
class pixel_enlarger {
public:
  // Builds the tables for writing into pictures of to's format; false when it cannot write them.
  bool prepare(SDL_Surface* to);
  // Rows [y0, y1) of from, each pixel as a k x k block, with from's (0, 0) at (x0, y0) of to.
  // Both pictures must be locked where they need it.
  void rows(const SDL_Surface* from, SDL_Surface* to, int k, int x0, int y0, int row0, int row1) const;

private:
  uint32_t low[256] = {}, high[256] = {};
  int bytes = 0;
  bool same = false; // 5-6-5 into 5-6-5: the pixel as it is
};

// Whether a 16-bit frame differs from the one shown last, keeping a copy of it row by row.
class still_frame {
public:
  bool changed(const SDL_Surface* frame);
  void forget() { everything = true; }

private:
  std::vector<uint8_t> shown;
  int width = 0, height = 0;
  size_t bytes_per_row = 0;
  bool everything = true;
};

// The enlargement as the flip uses it: rows that did not change since the last frame are skipped
// (a still screen costs one comparison), and the rectangles that changed are listed for the
// media layer's update.
class frame_enlarger {
public:
  bool prepare(SDL_Surface* to, int w, int h);
  void redraw_all() { everything = true; }
  bool redrawing_all() const { return everything; }
  // Writes the changed rows of frame into to; returns the window rectangles to update.
  const std::vector<SDL_Rect>& show(const SDL_Surface* frame, SDL_Surface* to, int k, int x0, int y0);

private:
  pixel_enlarger pixels;
  std::vector<uint16_t> shown; // the frame the window shows
  std::vector<SDL_Rect> changed;
  int width = 0, height = 0;
  bool everything = true;
};
