// The window and the whole-number enlargement of the finished frame into it at flip time.
#include "gfx/window.h"

#include <SDL/SDL.h>

#include <cstring>

#include "core/input.h"

int window_scale_request;

namespace {
// What the desktop was before the game set a mode: its size (0 when the media layer cannot tell,
// as on a framebuffer or headless), whether its pixels are 32 bits, and whether there is a
// desktop at all (the dummy driver of tests and benchmarks has none).
struct desktop_info {
  bool known = false;
  int w = 0, h = 0;
  bool deep = false;
  bool headless = false;
};
desktop_info desktop;

SDL_Surface* default_set_mode(int w, int h, int bpp, unsigned flags) { return SDL_SetVideoMode(w, h, bpp, flags); }
window_mode_setter set_mode = default_set_mode; // tests stand in for a display here

SDL_Surface* window;     // what the media layer shows
SDL_Surface* own_screen; // the game's own picture, when it is not the window
frame_enlarger enlarger;
int scale_in_use = 1, offset_x, offset_y;
still_frame shown_direct; // where the game draws on the window itself
unsigned long frames_shown = 0;

// Where a flip costs more than comparing the frame with the last one shown: sdl12-compat uploads
// the whole screen into a texture and presents it, the browser's driver converts it for the
// canvas. The classic library's flip of a picture in memory is a copy at most (headless,
// nothing), so there a comparison and a kept copy would cost as much as they save.
bool flip_costs_more_than_a_comparison() {
#ifdef __EMSCRIPTEN__
  return true;
#else
  const SDL_version* linked = SDL_Linked_Version();
  return linked && (linked->major > 1 || linked->minor > 2 || linked->patch >= 50);
#endif
}
int skip_still_frames = -1; // -1: as the media layer in use makes worth it

// A frame the same as the one shown is then not handed to the media layer again, where the
// window is a picture in memory that keeps what it shows: a screen at rest costs one comparison.
// Video memory and page-flipped screens are flipped every frame as always.
bool may_skip_still_frames(const SDL_Surface* s) {
  if (skip_still_frames < 0) skip_still_frames = flip_costs_more_than_a_comparison() ? 1 : 0;
  return skip_still_frames == 1 && s && s->pixels && s->format->BytesPerPixel == 2 && !SDL_MUSTLOCK(s) &&
         !(s->flags & (SDL_HWSURFACE | SDL_DOUBLEBUF | SDL_OPENGL));
}

void learn_desktop() {
  if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_GetVideoSurface()) return; // a mode is set: keep what was learnt
  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  if (!info) return;
  desktop = desktop_info();
  desktop.known = true;
  desktop.w = info->current_w > 0 ? info->current_w : 0;
  desktop.h = info->current_h > 0 ? info->current_h : 0;
  desktop.deep = info->vfmt && info->vfmt->BytesPerPixel == 4;
  char name[32] = "";
  desktop.headless = SDL_VideoDriverName(name, sizeof name) && std::strcmp(name, "dummy") == 0;
}

void forget_own_screen() {
  if (own_screen) SDL_FreeSurface(own_screen);
  own_screen = nullptr;
}

// The window is the game's picture: the mode the layout always had, flipped by the media layer.
SDL_Surface* open_direct(int w, int h, uint32_t flags) {
  window = set_mode(w, h, 16, flags);
  shown_direct.forget();
  forget_own_screen();
  scale_in_use = 1;
  offset_x = offset_y = 0;
  set_pointer_mapping(1, 0, 0);
  return window;
}

template <class T> T* row_of(const SDL_Surface* s, int y) {
  return reinterpret_cast<T*>(static_cast<Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
}

// One row of k-wide blocks; K > 0 fixes the width for the common scales, 0 reads k. Same: the
// pixel as it is (5-6-5 into 5-6-5), else through the two tables.
template <class Out, int K, bool Same>
void widen_row(const uint16_t* in, Out* out, int w, int k, const uint32_t* low, const uint32_t* high) {
  const int n = K > 0 ? K : k;
  for (int x = 0; x < w; x++) {
    const uint16_t v = in[x];
    const Out c = Same ? static_cast<Out>(v) : static_cast<Out>(low[v & 0xff] | high[v >> 8]);
    for (int i = 0; i < n; i++) *out++ = c;
  }
}

template <class Out, bool Same>
void widen(const uint16_t* in, Out* out, int w, int k, const uint32_t* low, const uint32_t* high) {
  switch (k) {
  case 1: widen_row<Out, 1, Same>(in, out, w, k, low, high); break;
  case 2: widen_row<Out, 2, Same>(in, out, w, k, low, high); break;
  case 3: widen_row<Out, 3, Same>(in, out, w, k, low, high); break;
  default: widen_row<Out, 0, Same>(in, out, w, k, low, high); break;
  }
}

bool is_565(const SDL_PixelFormat* f) {
  return f && !f->palette && f->BytesPerPixel == 2 && f->Rmask == 0xf800 && f->Gmask == 0x07e0 &&
         f->Bmask == 0x001f;
}
} // namespace

int fitting_scale(int w, int h, int room_w, int room_h) {
  if (w < 1 || h < 1) return 1;
  int k = 1;
  while (k < max_window_scale && static_cast<long long>(w) * (k + 1) <= room_w &&
         static_cast<long long>(h) * (k + 1) <= room_h)
    k++;
  return k;
}

int window_scale_for(int w, int h, int desk_w, int desk_h, int requested) {
  if (requested >= 1) return requested > max_window_scale ? max_window_scale : requested;
  if (desk_w <= 0 || desk_h <= 0) return 1;
  // A tenth of the desktop is left for its panels and the window's frame.
  return fitting_scale(w, h, desk_w - desk_w / 10, desk_h - desk_h / 10);
}

bool pixel_enlarger::prepare(SDL_Surface* to) {
  const SDL_PixelFormat* f = to ? to->format : nullptr;
  if (!f || f->palette || (f->BytesPerPixel != 2 && f->BytesPerPixel != 4)) return false;
  bytes = f->BytesPerPixel;
  same = is_565(f) && f->Amask == 0;
  if (same) return true;
  // Every 16-bit value converted by the media layer itself; the tables hold its two bytes' parts.
  SDL_Surface* all = SDL_CreateRGBSurface(SDL_SWSURFACE, 256, 256, 16, 0xf800, 0x07e0, 0x001f, 0);
  if (!all || SDL_MUSTLOCK(all)) {
    if (all) SDL_FreeSurface(all);
    return false;
  }
  for (int y = 0; y < 256; y++)
    for (int x = 0; x < 256; x++) row_of<uint16_t>(all, y)[x] = static_cast<uint16_t>(y * 256 + x);
  SDL_Surface* converted = SDL_ConvertSurface(all, to->format, SDL_SWSURFACE);
  SDL_FreeSurface(all);
  bool ok = false;
  if (converted) {
    auto value = [&](int v) -> uint32_t {
      const Uint8* p = static_cast<const Uint8*>(converted->pixels) + (v >> 8) * converted->pitch +
                       (v & 0xff) * bytes;
      return bytes == 2 ? *reinterpret_cast<const uint16_t*>(p) : *reinterpret_cast<const uint32_t*>(p);
    };
    for (int b = 0; b < 256; b++) {
      low[b] = value(b);
      high[b] = value(b << 8);
    }
    // The split holds when each bit of the result comes from one byte alone, as it does for
    // every conversion that widens or narrows channels; checked, not assumed.
    ok = true;
    for (int v = 0; v < 65536 && ok; v++) ok = value(v) == (low[v & 0xff] | high[v >> 8]);
  }
  if (converted) SDL_FreeSurface(converted);
  return ok;
}

void pixel_enlarger::rows(const SDL_Surface* from, SDL_Surface* to, int k, int x0, int y0, int row0,
                          int row1) const {
  const int w = from->w;
  const size_t out_bytes = static_cast<size_t>(w) * k * bytes;
  for (int y = row0; y < row1; y++) {
    const uint16_t* in = row_of<const uint16_t>(from, y);
    const int first = y0 + y * k;
    Uint8* out = row_of<Uint8>(to, first) + static_cast<ptrdiff_t>(x0) * bytes;
    if (bytes == 4)
      widen<uint32_t, false>(in, reinterpret_cast<uint32_t*>(out), w, k, low, high);
    else if (same)
      widen<uint16_t, true>(in, reinterpret_cast<uint16_t*>(out), w, k, low, high);
    else
      widen<uint16_t, false>(in, reinterpret_cast<uint16_t*>(out), w, k, low, high);
    for (int i = 1; i < k; i++)
      std::memcpy(row_of<Uint8>(to, first + i) + static_cast<ptrdiff_t>(x0) * bytes, out, out_bytes);
  }
}

bool frame_enlarger::prepare(SDL_Surface* to, int w, int h) {
  width = w;
  height = h;
  shown.assign(static_cast<size_t>(w) * h, 0);
  everything = true;
  return pixels.prepare(to);
}

const std::vector<SDL_Rect>& frame_enlarger::show(const SDL_Surface* frame, SDL_Surface* to, int k,
                                                  int x0, int y0) {
  changed.clear();
  const size_t row_bytes = static_cast<size_t>(width) * 2;
  int band = -1; // first row of the run of changed rows being gathered
  auto close_band = [&](int end) {
    if (band < 0) return;
    pixels.rows(frame, to, k, x0, y0, band, end);
    SDL_Rect r;
    r.x = static_cast<Sint16>(x0);
    r.y = static_cast<Sint16>(y0 + band * k);
    r.w = static_cast<Uint16>(width * k);
    r.h = static_cast<Uint16>((end - band) * k);
    changed.push_back(r);
    band = -1;
  };
  for (int y = 0; y < height; y++) {
    const uint16_t* now = row_of<const uint16_t>(frame, y);
    uint16_t* before = &shown[static_cast<size_t>(y) * width];
    if (everything || std::memcmp(now, before, row_bytes) != 0) {
      std::memcpy(before, now, row_bytes);
      if (band < 0) band = y;
    } else {
      close_band(y);
    }
  }
  close_band(height);
  everything = false;
  return changed;
}

SDL_Surface* window_open(int w, int h, uint32_t flags, int full) {
  learn_desktop();
  const bool desktop_size = desktop.w > 0 && desktop.h > 0 && !desktop.headless;
  const bool filled = full == 1 && desktop_size;
  const int k = window_scale_for(w, h, desktop.headless ? 0 : desktop.w, desktop.h, window_scale_request);
  const bool deep = desktop.deep && !desktop.headless;
  if (k == 1 && !filled && !deep) return open_direct(w, h, flags);

  // A full screen takes the desktop's own size, so that no mode is switched, and shows the game
  // at the largest whole scale, centred; a window is the game's size times the scale.
  const int win_w = filled ? desktop.w : w * k, win_h = filled ? desktop.h : h * k;
  const Uint32 win_flags = SDL_SWSURFACE | (full == 1 ? SDL_FULLSCREEN : 0);
  window = set_mode(win_w, win_h, deep ? 32 : 16, win_flags);
  if (!window || window->w < w || window->h < h || !enlarger.prepare(window, w, h))
    return open_direct(w, h, flags); // the layout's own mode, as the game always had
  scale_in_use = fitting_scale(w, h, window->w, window->h);
  if (!filled && k < scale_in_use) scale_in_use = k;
  offset_x = (window->w - w * scale_in_use) / 2;
  offset_y = (window->h - h * scale_in_use) / 2;
  set_pointer_mapping(scale_in_use, offset_x, offset_y);
  SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 0, 0, 0));
  if (!own_screen || own_screen->w != w || own_screen->h != h) {
    forget_own_screen();
    own_screen = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xf800, 0x07e0, 0x001f, 0);
    if (!own_screen) return open_direct(w, h, flags);
  }
  enlarger.redraw_all();
  return own_screen;
}

int window_present() {
  if (!window) return 0;
  if (!own_screen) {
    if (may_skip_still_frames(window) && !shown_direct.changed(window)) return 0;
    frames_shown++;
    return SDL_Flip(window);
  }
  const bool lock_window = SDL_MUSTLOCK(window), lock_frame = SDL_MUSTLOCK(own_screen);
  if (lock_window && SDL_LockSurface(window) < 0) return -1;
  if (lock_frame && SDL_LockSurface(own_screen) < 0) {
    if (lock_window) SDL_UnlockSurface(window);
    return -1;
  }
  const bool whole = enlarger.redrawing_all();
  const std::vector<SDL_Rect>& rects = enlarger.show(own_screen, window, scale_in_use, offset_x, offset_y);
  if (lock_frame) SDL_UnlockSurface(own_screen);
  if (lock_window) SDL_UnlockSurface(window);
  if (whole || !rects.empty()) frames_shown++;
  if (whole) // the border around the picture too
    SDL_UpdateRect(window, 0, 0, 0, 0);
  else if (!rects.empty())
    SDL_UpdateRects(window, static_cast<int>(rects.size()), const_cast<SDL_Rect*>(rects.data()));
  return 0;
}

void window_show_whole_frame() {
  enlarger.redraw_all();
  shown_direct.forget();
}

unsigned long window_frames_shown() { return frames_shown; }

void window_skip_still_frames(int on) {
  skip_still_frames = on < 0 ? -1 : on ? 1 : 0;
  shown_direct.forget();
}

bool still_frame::changed(const SDL_Surface* frame) {
  const size_t row_bytes = static_cast<size_t>(frame->w) * frame->format->BytesPerPixel;
  if (width != frame->w || height != frame->h || row_bytes != bytes_per_row) {
    width = frame->w;
    height = frame->h;
    bytes_per_row = row_bytes;
    shown.assign(row_bytes * static_cast<size_t>(height), 0);
    everything = true;
  }
  bool any = everything;
  for (int y = 0; y < height; y++) {
    const Uint8* now = row_of<const Uint8>(frame, y);
    Uint8* before = &shown[static_cast<size_t>(y) * row_bytes];
    if (everything || std::memcmp(now, before, row_bytes) != 0) {
      std::memcpy(before, now, row_bytes);
      any = true;
    }
  }
  everything = false;
  return any;
}

void window_close() {
  forget_own_screen();
  shown_direct.forget();
  window = nullptr;
  desktop = desktop_info();
  scale_in_use = 1;
  offset_x = offset_y = 0;
  set_pointer_mapping(1, 0, 0);
}

int window_scale() { return scale_in_use; }
int window_offset_x() { return offset_x; }
int window_offset_y() { return offset_y; }

SDL_Surface* game_format(SDL_Surface* picture) {
  if (!own_screen) return SDL_DisplayFormat(picture);
  if (!picture) return nullptr;
  const Uint32 kept = picture->flags & (SDL_SRCCOLORKEY | SDL_SRCALPHA | SDL_RLEACCELOK);
  return SDL_ConvertSurface(picture, own_screen->format, SDL_SWSURFACE | kept);
}

SDL_Surface* game_format_alpha(SDL_Surface* picture) {
  if (!own_screen) return SDL_DisplayFormatAlpha(picture);
  if (!picture) return nullptr;
  // The 32-bit layout with alpha that the media layer picks for a 5-6-5 display.
  SDL_Surface* like = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0x00ff0000, 0x0000ff00, 0x000000ff,
                                           0xff000000);
  if (!like) return nullptr;
  const Uint32 kept = picture->flags & (SDL_SRCALPHA | SDL_RLEACCELOK);
  SDL_Surface* out = SDL_ConvertSurface(picture, like->format, SDL_SWSURFACE | kept);
  SDL_FreeSurface(like);
  return out;
}

void window_set_mode_function(window_mode_setter f) { set_mode = f ? f : default_set_mode; }
