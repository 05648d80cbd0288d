// The backdrop and cells of the play screen kept in a picture between the steps that change them.
// A game frame then costs one copy where it drew the backdrop and a hundred cells.
#include "game/board_layer.h"

#include <SDL/SDL.h>

#include <cstring>

#include "core/globals.h"
#include "core/settings.h"
#include "game/board_draw.h"
#include "game/game_state.h"
#include "gfx/display.h"
#include "gfx/fast_blit.h"
#include "gfx/sprite.h"

namespace {
// Everything besides the board that the backdrop and the cells are drawn from.
struct layer_source {
  unsigned long pictures;
  SDL_Surface* target;
  int w, h;
  float game_x, game_y, back_x, back_y, cells_w, cells_h;
  int scale, origin_x, origin_y;
  bool operator==(const layer_source& o) const {
    return pictures == o.pictures && target == o.target && w == o.w && h == o.h && game_x == o.game_x &&
           game_y == o.game_y && back_x == o.back_x && back_y == o.back_y && cells_w == o.cells_w &&
           cells_h == o.cells_h && scale == o.scale && origin_x == o.origin_x && origin_y == o.origin_y;
  }
};

SDL_Surface* layer;              // the backdrop and cells, as last drawn
layer_source source;             // what they were drawn from
bool covers;                     // whether the backdrop alone paints every pixel of the screen
bool holds_board;                // whether layer holds the board below
int board[BOARD_SIZE + 1][BOARD_SIZE + 1];
static_assert(sizeof board == sizeof game.board, "the kept board is the game's board");

layer_source current_source() {
  return {picture_changes, screen,    screen->w,       screen->h,         pic_game.x, pic_game.y,
          pic_back.x,      pic_back.y, pic_cells.frame_w, pic_cells.frame_h, game.scale, game.origin_x,
          game.origin_y};
}

// Sends the pictures' drawing to the layer for as long as it lives.
class drawing_into_layer {
public:
  drawing_into_layer() : saved(screen) { screen = layer; }
  ~drawing_into_layer() { screen = saved; }
  drawing_into_layer(const drawing_into_layer&) = delete;
  drawing_into_layer& operator=(const drawing_into_layer&) = delete;

private:
  SDL_Surface* saved;
};

bool same_pixels(SDL_Surface* a, SDL_Surface* b) {
  const size_t bytes = static_cast<size_t>(a->w) * a->format->BytesPerPixel;
  for (int y = 0; y < a->h; y++)
    if (std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch, static_cast<Uint8*>(b->pixels) + y * b->pitch,
                    bytes) != 0)
      return false;
  return true;
}

// Whether the backdrop paints every pixel opaquely: drawn over black and over white it must give
// the same picture. A screen size no layout knows, or a picture smaller than its place, leaves
// pixels of the last frame showing, and those frames are drawn as they always were.
bool backdrop_covers_screen() {
  SDL_Surface* probe = SDL_CreateRGBSurface(SDL_SWSURFACE, layer->w, layer->h, layer->format->BitsPerPixel,
                                            layer->format->Rmask, layer->format->Gmask, layer->format->Bmask, 0);
  if (!probe) return false;
  bool same = false;
  {
    drawing_into_layer into;
    SDL_FillRect(layer, nullptr, 0);
    draw_backdrop();
    SDL_BlitSurface(layer, nullptr, probe, nullptr);
    SDL_FillRect(layer, nullptr, 0xffffffffu);
    draw_backdrop();
  }
  if (SDL_LockSurface(layer) == 0) {
    if (SDL_LockSurface(probe) == 0) {
      same = same_pixels(layer, probe);
      SDL_UnlockSurface(probe);
    }
    SDL_UnlockSurface(layer);
  }
  SDL_FreeSurface(probe);
  return same;
}

// The layer is kept only where it gives the very pixels of drawing straight onto the screen: a
// screen in memory (a hardware screen might blit in hardware, with its own rounding) and the fast
// drawing on (switched off, every frame is drawn the old way, which the identity tests compare).
bool layer_usable() {
  return fast_blits && draw_enabled && screen && screen->pixels && !(screen->flags & SDL_HWSURFACE);
}
} // namespace

void forget_board() {
  if (layer) SDL_FreeSurface(layer);
  layer = nullptr;
  holds_board = false;
}

void draw_board() {
  if (!layer_usable()) {
    draw_backdrop();
    draw_cells();
    return;
  }
  const layer_source now = current_source();
  if (!layer || !(now == source)) {
    forget_board();
    const SDL_PixelFormat* f = screen->format;
    layer = SDL_CreateRGBSurface(SDL_SWSURFACE, screen->w, screen->h, f->BitsPerPixel, f->Rmask, f->Gmask,
                                 f->Bmask, f->Amask);
    covers = layer && backdrop_covers_screen();
    source = now;
  }
  if (!covers) {
    draw_backdrop();
    draw_cells();
    return;
  }
  if (!holds_board || std::memcmp(board, game.board, sizeof board) != 0) {
    {
      drawing_into_layer into;
      draw_backdrop();
      draw_cells();
    }
    std::memcpy(board, game.board, sizeof board);
    holds_board = true;
  }
  if (!copy_same_format(layer, nullptr, screen, 0, 0)) SDL_BlitSurface(layer, nullptr, screen, nullptr);
}
