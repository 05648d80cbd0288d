// Pixel access: colours in the display's format, locking only where needed, and single pixels
// written inside the picture only, in the right byte order.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <vector>

#include "gfx/display.h"
#include "gfx/pixel.h"
#include "gfx_fixtures.h"

namespace {

class PixelTest : public ::testing::Test {
protected:
  void SetUp() override { gfx_test::open_test_display(); }
};

SDL_Surface* make_surface(int bits, int w, int h) {
  SDL_Surface* s = nullptr;
  switch (bits) {
  case 8: s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 8, 0, 0, 0, 0); break;
  case 16: s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xf800, 0x07e0, 0x001f, 0); break;
  case 24: s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xff0000, 0x00ff00, 0x0000ff, 0); break;
  default: s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xff0000, 0x00ff00, 0x0000ff, 0); break;
  }
  // A known pattern in every byte, so that any stray write shows.
  for (int y = 0; y < h; y++)
    for (int i = 0; i < s->pitch; i++) static_cast<Uint8*>(s->pixels)[y * s->pitch + i] = 0xaa;
  return s;
}

std::vector<Uint8> bytes_of(SDL_Surface* s) {
  const Uint8* p = static_cast<const Uint8*>(s->pixels);
  return std::vector<Uint8>(p, p + s->pitch * s->h);
}

TEST_F(PixelTest, MapColorUsesTheDisplayFormatAndTheLowEightBits) {
  EXPECT_EQ(map_color(200, 100, 50), SDL_MapRGB(screen->format, 200, 100, 50));
  EXPECT_EQ(map_color(256 + 200, 512 + 100, -256 + 50), map_color(200, 100, 50));
  EXPECT_EQ(map_color(255, 255, 255), 0xffffu); // the display is 16 bits
}

TEST_F(PixelTest, PixelsOutsideThePictureAreSkipped) {
  for (int bits : {8, 16, 24, 32}) {
    SCOPED_TRACE(bits);
    SDL_Surface* s = make_surface(bits, 5, 4);
    const std::vector<Uint8> before = bytes_of(s);
    for (auto [x, y] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{5, 0}, std::pair{0, 4}, std::pair{5, 4},
                        std::pair{-100000, 2}})
      put_pixel(x, y, 0x123456, s);
    EXPECT_EQ(bytes_of(s), before);
    SDL_FreeSurface(s);
  }
}

// The bytes of one pixel are the media layer's: its fill of that one pixel with the same value
// gives the same picture, in whatever byte order the machine keeps 16-, 24- and 32-bit pixels.
TEST_F(PixelTest, EachDepthWritesExactlyTheBytesTheMediaLayerWrites) {
  for (int bits : {8, 16, 24, 32}) {
    SCOPED_TRACE(bits);
    SDL_Surface* s = make_surface(bits, 3, 3);
    SDL_Surface* filled = make_surface(bits, 3, 3);
    const std::vector<Uint8> before = bytes_of(s);
    SDL_Rect one = {1, 1, 1, 1};
    ASSERT_EQ(SDL_FillRect(filled, &one, 0x11223344), 0);
    ASSERT_NE(bytes_of(filled), before); // the value shows in every depth
    put_pixel(1, 1, 0x11223344, s);
    EXPECT_EQ(bytes_of(s), bytes_of(filled));
    SDL_FreeSurface(filled);
    SDL_FreeSurface(s);
  }
}

TEST_F(PixelTest, SoftwareSurfacesAreNotLocked) {
  SDL_Surface* s = make_surface(16, 4, 4);
  ASSERT_FALSE(SDL_MUSTLOCK(s));
  EXPECT_TRUE(lock_surface(s));
  EXPECT_EQ(s->locked, 0u); // the media library was not asked
  unlock_surface(s);
  EXPECT_EQ(s->locked, 0u);
  SDL_FreeSurface(s);
}

// A keyed picture asked for run-length acceleration: the classic library encodes it at its first
// blit and then wants it locked before its pixels are touched; the newer one keeps the pixels
// and needs no lock. Either way the lock follows the library's own test, and the pixel lands.
TEST_F(PixelTest, SurfacesAreLockedExactlyWhenTheLibraryWantsItAndThePixelLands) {
  SDL_Surface* s = make_surface(16, 4, 4);
  SDL_SetColorKey(s, SDL_SRCCOLORKEY | SDL_RLEACCEL, 0);
  SDL_Surface* target = make_surface(16, 4, 4);
  SDL_BlitSurface(s, nullptr, target, nullptr); // encodes the run lengths where the library does
  const bool must = SDL_MUSTLOCK(s);
  EXPECT_TRUE(lock_surface(s));
  EXPECT_EQ(s->locked, must ? 1u : 0u);
  ASSERT_NE(s->pixels, nullptr);
  put_pixel(2, 3, 0xbeef, s);
  unlock_surface(s);
  EXPECT_EQ(s->locked, 0u);
  EXPECT_EQ(gfx_test::pixel_of(s, 2, 3), 0xbeefu);
  EXPECT_FALSE(lock_surface(nullptr));
  SDL_FreeSurface(target);
  SDL_FreeSurface(s);
}

} // namespace
