// The browser build zooms with a stand-in of its own (the page has no zoom library): here, on the
// desktop, it is held to the library's zoomSurface pixel for pixel, for every kind of picture the
// game zooms and the factors the transitions and the enlarged layouts use.
#include <SDL/SDL.h>
#include <SDL/SDL_rotozoom.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/web/zoom_stand_in.h"

namespace {

// A picture of the given depth whose every pixel differs from its neighbours, so that a pixel
// taken from the wrong place shows.
SDL_Surface* make_picture(int bits, int w, int h) {
  SDL_Surface* s = nullptr;
  switch (bits) {
  case 8: s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 8, 0, 0, 0, 0); break;
  case 16: s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xf800, 0x07e0, 0x001f, 0); break;
  case 24: s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xff0000, 0x00ff00, 0x0000ff, 0); break;
  case 32: s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000); break;
  }
  if (!s) return nullptr;
  if (bits == 8) {
    SDL_Color colors[256];
    for (int i = 0; i < 256; i++) colors[i] = {Uint8(i), Uint8(255 - i), Uint8(i * 7), 0};
    SDL_SetColors(s, colors, 0, 256);
    SDL_SetColorKey(s, SDL_SRCCOLORKEY, 3);
  }
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      const uint32_t v = static_cast<uint32_t>(x * 37 + y * 101 + x * y * 13) * 2654435761u;
      Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
      for (int b = 0; b < s->format->BytesPerPixel; b++) p[b] = static_cast<Uint8>(v >> (8 * b));
    }
  return s;
}

// Empty when both pictures agree in size, layout, flags, key and every pixel; else the first
// difference.
std::string difference(SDL_Surface* want, SDL_Surface* got) {
  if (!want || !got) return want ? "the stand-in made nothing" : "the library made nothing";
  const SDL_PixelFormat *a = want->format, *b = got->format;
  if (want->w != got->w || want->h != got->h)
    return "size " + std::to_string(got->w) + "x" + std::to_string(got->h) + ", library " +
           std::to_string(want->w) + "x" + std::to_string(want->h);
  if (a->BitsPerPixel != b->BitsPerPixel || a->Rmask != b->Rmask || a->Gmask != b->Gmask ||
      a->Bmask != b->Bmask || a->Amask != b->Amask)
    return "pixel layout";
  if ((want->flags & (SDL_SRCALPHA | SDL_SRCCOLORKEY)) != (got->flags & (SDL_SRCALPHA | SDL_SRCCOLORKEY)))
    return "alpha or key flags";
  if ((want->flags & SDL_SRCCOLORKEY) && a->colorkey != b->colorkey) return "colour key";
  if (a->palette) {
    if (!b->palette || a->palette->ncolors != b->palette->ncolors) return "palette size";
    for (int i = 0; i < a->palette->ncolors; i++) {
      const SDL_Color &c = a->palette->colors[i], &d = b->palette->colors[i];
      if (c.r != d.r || c.g != d.g || c.b != d.b) return "palette entry " + std::to_string(i);
    }
  }
  const int row = want->w * a->BytesPerPixel;
  for (int y = 0; y < want->h; y++)
    for (int x = 0; x < row; x++) {
      const Uint8 c = static_cast<Uint8*>(want->pixels)[y * want->pitch + x];
      const Uint8 d = static_cast<Uint8*>(got->pixels)[y * got->pitch + x];
      if (c != d)
        return "byte " + std::to_string(x) + " of row " + std::to_string(y) + ": " + std::to_string(d) +
               ", library " + std::to_string(c);
    }
  return "";
}

TEST(WebZoom, TheStandInMakesWhatTheZoomLibraryMakes) {
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  struct Case {
    int bits, w, h;
    double zx, zy;
  };
  const Case cases[] = {
      {16, 40, 30, 2, 2},          // the game's pictures, doubled for the larger layouts
      {16, 40, 30, 1.5, 1.5},      // a factor that is not whole
      {16, 320, 240, 1.05, 1.05},  // a step of the zoom transition
      {16, 33, 17, 0.5, 0.25},     // shrunk, odd sizes
      {32, 24, 24, 3.3333, 2.5},   // widened pictures, as the fast path hands them over
      {32, 9, 7, 0.0001, 4},       // below the smallest factor: one pixel wide
      {24, 21, 13, 1.7, 0.9},      // 24-bit pictures are widened as 16-bit ones are
      {8, 24, 24, 2, 3},           // numbered pictures keep their palette and key
      {8, 31, 11, 0.7, 1.3},
      {16, 12, 10, -2, 1},         // mirrored
      {32, 12, 10, 1, -1.5},
  };
  for (const Case& c : cases) {
    SDL_Surface* src = make_picture(c.bits, c.w, c.h);
    ASSERT_NE(src, nullptr);
    SDL_Surface* want = zoomSurface(src, c.zx, c.zy, SMOOTHING_OFF);
    SDL_Surface* got = zoom_nearest(src, c.zx, c.zy);
    EXPECT_EQ(difference(want, got), "") << c.bits << "-bit " << c.w << "x" << c.h << " by " << c.zx << ", "
                                         << c.zy;
    SDL_FreeSurface(want);
    SDL_FreeSurface(got);
    SDL_FreeSurface(src);
  }
  EXPECT_EQ(zoom_nearest(nullptr, 2, 2), nullptr);
  SDL_Quit();
}

} // namespace
