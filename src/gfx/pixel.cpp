// Single-pixel access: colours in the display's format, locking, and writing one pixel.
#include "gfx/pixel.h"

#include <SDL/SDL.h>

#include <cstdio>

#include "gfx/display.h"

// Each channel keeps only its low byte, so 256 becomes 0 and -1 becomes 255; with no screen set
// yet the result is 0.
uint32_t map_color(int red, int green, int blue) {
  if (!screen) return 0;
  return SDL_MapRGB(screen->format, static_cast<Uint8>(red & 0xff), static_cast<Uint8>(green & 0xff),
                    static_cast<Uint8>(blue & 0xff));
}

bool lock_surface(SDL_Surface* surface) {
  if (!surface) return false;
  // A surface that needs no lock counts as locked, so the caller can always pair this with
  // unlock_surface.
  if (!SDL_MUSTLOCK(surface)) return true;
  if (SDL_LockSurface(surface) < 0) {
    std::fprintf(stderr, "Can't lock screen: %s\n", SDL_GetError());
    return false;
  }
  return true;
}

void unlock_surface(SDL_Surface* surface) {
  if (surface && SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

void put_pixel(int x, int y, uint32_t value, SDL_Surface* surface) {
  if (!surface || !surface->pixels) return;
  // Points off the picture are dropped silently, not clipped or reported.
  if (x < 0 || y < 0 || x >= surface->w || y >= surface->h) return;
  const int bpp = surface->format->BytesPerPixel;
  // Rows are pitch bytes apart, not w * bpp; for example y=2, pitch 640, x=3 and 2 bytes give
  // offset 1286.
  Uint8* p = static_cast<Uint8*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch +
             static_cast<size_t>(x) * bpp;
  switch (bpp) {
  case 1:
    *p = static_cast<Uint8>(value);
    break;
  case 2:
    *reinterpret_cast<Uint16*>(p) = static_cast<Uint16>(value);
    break;
  case 3: { // three bytes in the machine's byte order, as the media layer keeps them
    const bool big = SDL_BYTEORDER == SDL_BIG_ENDIAN;
    // On a little-endian machine, value 0x112233 is stored as 0x33, 0x22, 0x11.
    p[big ? 2 : 0] = static_cast<Uint8>(value);
    p[1] = static_cast<Uint8>(value >> 8);
    p[big ? 0 : 2] = static_cast<Uint8>(value >> 16);
    break;
  }
  case 4:
    *reinterpret_cast<Uint32*>(p) = value;
    break;
  // Any other byte count writes nothing.
  default:
    break;
  }
}
