// The backdrop and cells of the play screen kept in a picture between the steps that change them.
// A game frame then costs one copy where it drew the backdrop and a hundred cells.
#include "game/board_layer.h"

#include <SDL/SDL.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/globals.h"
#include "core/settings.h"
#include "game/board_draw.h"
#include "game/game_state.h"
#include "gfx/display.h"
#include "gfx/fast_blit.h"
#include "gfx/float_int.h"
#include "gfx/sprite.h"

namespace {
int clamp_to(int v, int low, int high) { return v < low ? low : v > high ? high : v; }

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
bool holds_backdrop;             // whether layer holds the backdrop (without the cells)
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

// Whether the backdrop paints every pixel opaquely: drawn over black and over white it must give
// the same picture. A screen size no layout knows, or a picture smaller than its place, leaves
// pixels of the last frame showing, and those frames are drawn as they always were. The drawing
// over black stays in the layer; the one over white is made and compared a band of rows at a
// time, each band kept aside in a small buffer, so the check needs no second screen-sized picture
// and compares every pixel (a checksum of every byte had cost more than the rest of the frame).
// Afterwards the layer holds the backdrop.
bool backdrop_covers_screen() {
  drawing_into_layer into;
  SDL_FillRect(layer, nullptr, 0);
  draw_backdrop();
  if (SDL_MUSTLOCK(layer) || !layer->pixels) return false;
  const int band_rows = 16;
  const size_t row_bytes = static_cast<size_t>(layer->w) * layer->format->BytesPerPixel;
  std::vector<Uint8> kept(row_bytes * band_rows);
  bool same = true;
  for (int top = 0; same && top < layer->h; top += band_rows) {
    const int rows = layer->h - top < band_rows ? layer->h - top : band_rows;
    Uint8* first = static_cast<Uint8*>(layer->pixels) + static_cast<ptrdiff_t>(top) * layer->pitch;
    for (int r = 0; r < rows; r++) std::memcpy(&kept[r * row_bytes], first + r * layer->pitch, row_bytes);
    SDL_Rect band;
    band.x = 0;
    band.y = static_cast<Sint16>(top);
    band.w = static_cast<Uint16>(layer->w);
    band.h = static_cast<Uint16>(rows);
    SDL_SetClipRect(layer, &band);
    SDL_FillRect(layer, &band, 0xffffffffu);
    draw_backdrop();
    for (int r = 0; same && r < rows; r++) same = std::memcmp(&kept[r * row_bytes], first + r * layer->pitch, row_bytes) == 0;
  }
  SDL_SetClipRect(layer, nullptr);
  return same;
}

// Draws the backdrop and the cells again inside one cell's square only. Each cell is drawn inside
// its own square, so the rest of the layer is what a whole new drawing would give; inside it the
// clipped drawing puts down the very same pixels in the same order.
void redraw_cell(int x, int y) {
  float px, py;
  cell_pixel(game, x, y, px, py);
  SDL_Rect square;
  square.x = static_cast<Sint16>(clamp_to(trunc_to_int(px), -32768, 32767));
  square.y = static_cast<Sint16>(clamp_to(trunc_to_int(py), -32768, 32767));
  square.w = static_cast<Uint16>(clamp_to(trunc_to_int(pic_cells.frame_w), 0, 65535));
  square.h = static_cast<Uint16>(clamp_to(trunc_to_int(pic_cells.frame_h), 0, 65535));
  SDL_SetClipRect(layer, &square);
  draw_backdrop();
  draw_cells();
  SDL_SetClipRect(layer, nullptr);
}

// The layer is kept only where it gives the very pixels of drawing straight onto the screen: a
// screen in memory (a hardware screen might blit in hardware, with its own rounding) and the fast
// drawing on (switched off, every frame is drawn the old way, which the identity tests compare).
bool layer_usable() {
  return fast_blits && draw_enabled && screen && screen->pixels && !(screen->flags & SDL_HWSURFACE);
}

// Whether the layer is a picture of the screen's size and format.
bool layer_fits() {
  const SDL_PixelFormat *f = screen->format, *g = layer->format;
  return layer->w == screen->w && layer->h == screen->h && g->BitsPerPixel == f->BitsPerPixel &&
         g->Rmask == f->Rmask && g->Gmask == f->Gmask && g->Bmask == f->Bmask && g->Amask == f->Amask;
}
} // namespace

void forget_board() {
  holds_board = holds_backdrop = false;
  source.target = nullptr; // checked again before it is used
}

void release_board() {
  forget_board();
  if (layer) SDL_FreeSurface(layer);
  layer = nullptr;
}

void draw_board() {
  if (!layer_usable()) {
    draw_backdrop();
    draw_cells();
    return;
  }
  const layer_source now = current_source();
  if (!layer || !(now == source)) {
    // The picture is kept from level to level while the screen stays the same.
    if (layer && !layer_fits()) release_board();
    forget_board();
    if (!layer) {
      const SDL_PixelFormat* f = screen->format;
      layer = SDL_CreateRGBSurface(SDL_SWSURFACE, screen->w, screen->h, f->BitsPerPixel, f->Rmask, f->Gmask,
                                   f->Bmask, f->Amask);
    }
    covers = layer && backdrop_covers_screen();
    holds_backdrop = covers;
    source = now;
  }
  if (!covers) {
    draw_backdrop();
    draw_cells();
    return;
  }
  if (!holds_board) {
    drawing_into_layer into;
    if (!holds_backdrop) draw_backdrop();
    draw_cells();
    holds_backdrop = false;
  } else if (std::memcmp(board, game.board, sizeof board) != 0) {
    drawing_into_layer into; // a step changed a cell or two: only their squares are drawn again
    for (int x = 0; x < BOARD_SIZE; x++)
      for (int y = 0; y < BOARD_SIZE; y++)
        if (board[x][y] != game.board[x][y]) redraw_cell(x, y);
  }
  std::memcpy(board, game.board, sizeof board);
  holds_board = true;
  if (!copy_same_format(layer, nullptr, screen, 0, 0)) SDL_BlitSurface(layer, nullptr, screen, nullptr);
}
