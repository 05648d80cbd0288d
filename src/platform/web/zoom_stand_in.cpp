// The zoom without smoothing, made as the zoom library makes it, for the browser build. The
// desktop's tests hold it to the library pixel for pixel.
#include "platform/web/zoom_stand_in.h"

#include <SDL/SDL.h>

#include <cmath>
#include <vector>

namespace {
// The library's smallest factor, and the spare rows it allocates below a zoomed picture.
const double smallest_factor = 0.001;
const int guard_rows = 2;

int zoomed_size(int size, double factor) {
  if (factor < 0) factor = -factor;
  if (factor < smallest_factor) factor = smallest_factor;
  const int zoomed = static_cast<int>(std::floor(size * factor + 0.5));
  return zoomed < 1 ? 1 : zoomed;
}

// The source index of every target index, as the library's 16.16 steps give them: the step
// truncated from a float ratio, the running position held below the source's end.
std::vector<int> source_steps(int from, int to) {
  const int step = static_cast<int>(65536.0 * static_cast<float>(from) / static_cast<float>(to));
  const int last = (from << 16) - 1;
  std::vector<int> index(static_cast<size_t>(to));
  int position = 0;
  for (int i = 0; i < to; i++) {
    index[static_cast<size_t>(i)] = position >> 16;
    position += step;
    if (position > last) position = last;
  }
  return index;
}

// The library's 8-bit zoom counts in whole numbers instead: target index i takes source index
// i * from / to, rounded down.
std::vector<int> whole_steps(int from, int to) {
  std::vector<int> index(static_cast<size_t>(to));
  for (int i = 0; i < to; i++) index[static_cast<size_t>(i)] = static_cast<int>(static_cast<long long>(i) * from / to);
  return index;
}

template <class Pixel> void zoom_pixels(SDL_Surface* src, SDL_Surface* dst, bool flip_x, bool flip_y) {
  const bool bytes = sizeof(Pixel) == 1;
  const std::vector<int> xs = bytes ? whole_steps(src->w, dst->w) : source_steps(src->w, dst->w);
  const std::vector<int> ys = bytes ? whole_steps(src->h, dst->h) : source_steps(src->h, dst->h);
  for (int y = 0; y < dst->h; y++) {
    const int sy = flip_y ? src->h - 1 - ys[static_cast<size_t>(y)] : ys[static_cast<size_t>(y)];
    const Pixel* from = reinterpret_cast<const Pixel*>(static_cast<const Uint8*>(src->pixels) + sy * src->pitch);
    Pixel* to = reinterpret_cast<Pixel*>(static_cast<Uint8*>(dst->pixels) + y * dst->pitch);
    for (int x = 0; x < dst->w; x++) {
      const int sx = xs[static_cast<size_t>(x)];
      to[x] = from[flip_x ? src->w - 1 - sx : sx];
    }
  }
}
} // namespace

SDL_Surface* zoom_nearest(SDL_Surface* src, double zoom_x, double zoom_y) {
  if (!src || !src->format) return nullptr;
  SDL_Surface* source = src;
  const int bits = src->format->BitsPerPixel;
  if (bits != 32 && bits != 8) { // widened to RGBA, byte order R, G, B, A on this machine
    source = SDL_CreateRGBSurface(SDL_SWSURFACE, src->w, src->h, 32, 0x000000ff, 0x0000ff00, 0x00ff0000,
                                  0xff000000);
    if (!source) return nullptr;
    SDL_BlitSurface(src, nullptr, source, nullptr);
  }
  const bool flip_x = zoom_x < 0, flip_y = zoom_y < 0;
  const int w = zoomed_size(source->w, zoom_x), h = zoomed_size(source->h, zoom_y);
  const SDL_PixelFormat* f = source->format;
  SDL_Surface* zoomed = f->BitsPerPixel == 32
                            ? SDL_CreateRGBSurface(SDL_SWSURFACE, w, h + guard_rows, 32, f->Rmask, f->Gmask,
                                                   f->Bmask, f->Amask)
                            : SDL_CreateRGBSurface(SDL_SWSURFACE, w, h + guard_rows, 8, 0, 0, 0, 0);
  if (zoomed) {
    zoomed->h = h;
    if (SDL_MUSTLOCK(source)) SDL_LockSurface(source);
    if (f->BitsPerPixel == 32) {
      zoom_pixels<Uint32>(source, zoomed, flip_x, flip_y);
      SDL_SetAlpha(zoomed, SDL_SRCALPHA, 255);
    } else {
      for (int i = 0; i < f->palette->ncolors && i < zoomed->format->palette->ncolors; i++)
        zoomed->format->palette->colors[i] = f->palette->colors[i];
      zoomed->format->palette->ncolors = f->palette->ncolors;
      zoom_pixels<Uint8>(source, zoomed, flip_x, flip_y);
      SDL_SetColorKey(zoomed, SDL_SRCCOLORKEY | SDL_RLEACCEL, f->colorkey);
    }
    if (SDL_MUSTLOCK(source)) SDL_UnlockSurface(source);
  }
  if (source != src) SDL_FreeSurface(source);
  return zoomed;
}
