// The board's kept picture is used only where the backdrop paints every pixel: a backdrop one row
// or one column short leaves that row or column showing the last frame, in the first frame and
// in those after it; a whole one paints it.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include "core/globals.h"
#include "core/settings.h"
#include "game/board_layer.h"
#include "game/game_state.h"
#include "gfx/display.h"
#include "gfx/sprite.h"
#include "gfx_fixtures.h"

namespace {

SDL_Surface* plain(int w, int h, Uint16 colour) {
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xf800, 0x07e0, 0x001f, 0);
  SDL_FillRect(s, nullptr, colour);
  return s;
}

TEST(BoardLayer, UsedOnlyWhereTheBackdropPaintsEveryPixel) {
  gfx_test::open_test_display(); // 320 x 240: the board at the left, gra.jpg's strip at the right
  ASSERT_EQ(screen->format->BytesPerPixel, 2);
  scale = 1;
  game = board_state();
  game.scale = 1;
  const Uint16 back = 0x1234, strip = 0x4321, before = 0xf81f, later = 0x07e0;
  struct Case { int w, h, x, y; bool covered; };
  // (x, y): the pixel the backdrop misses when it is short, or one it paints when it is whole.
  for (Case c : {Case{240, 240, 239, 239, true}, Case{240, 239, 10, 239, false}, Case{239, 240, 239, 10, false},
                 Case{240, 225, 100, 230, false}}) {
    pic_game.Adopt(plain(320, 240, strip));
    pic_back.Adopt(plain(c.w, c.h, back));
    pic_back.x = pic_back.y = 0;
    forget_board();
    for (Uint16 last : {before, later}) { // the first frame draws the kept picture, the next copies it
      SDL_FillRect(screen, nullptr, last);
      draw_board();
      EXPECT_EQ(gfx_test::pixel_of(screen, c.x, c.y), c.covered ? back : last) << c.w << " x " << c.h;
      EXPECT_EQ(gfx_test::pixel_of(screen, 0, 0), back);
      EXPECT_EQ(gfx_test::pixel_of(screen, 300, 100), strip);
    }
  }
  release_board();
  pic_game.Free();
  pic_back.Free();
}

} // namespace
