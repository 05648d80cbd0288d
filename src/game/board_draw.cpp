// Drawing the play screen: the backdrop of each screen layout, the cells, the marker and the
// level title; and loading the background and tile sheet of a level's group of ten.
#include "game/board_draw.h"

#include <cstdio>

#include "core/globals.h"
#include "core/settings.h"
#include "game/game_state.h"
#include "game/hint_play.h"
#include "game/picture_set.h"
#include "gfx/display.h"
#include "gfx/sprite.h"
#include "text/font.h"

void load_picture_set(int level) {
  // Kept when the group has not changed; otherwise decoded now, whole.
  start_picture_set(level);
  finish_picture_set();
}

void draw_backdrop() {
  const int h = screen_height(), w = screen_width(), s = scale;
  // Each layout test stands on its own; a screen size that matches none draws no backdrop.
  if (h == 600) {
    pic_game.Blit();
    pic_back.x = static_cast<float>(board_origin_x);
    pic_back.y = static_cast<float>(board_origin_y);
    pic_back.Blit();
  }
  if (w == 320 && h == 240) { // the right-hand strip of gra.jpg beside the board
    pic_game.x = static_cast<float>(240 * s);
    pic_game.BlitPart(240 * s, 0, 80 * s, 240 * s);
    pic_back.Blit();
  }
  if (h == 220) {
    pic_game.Blit();
    pic_back.Blit();
  }
  if (h == 320 * s) { // the bottom strip of gra.jpg below the board
    pic_game.y = static_cast<float>(240 * s);
    pic_game.BlitPart(0, 240 * s, 240 * s, 80 * s);
    pic_back.Blit();
  }
  if (h == 240 * s && w == 240 * s) pic_back.Blit();
  if (h == 272 && w == 480) {
    pic_game.Blit();
    pic_back.x = static_cast<float>(board_origin_x);
    pic_back.y = static_cast<float>(board_origin_y);
    pic_back.Blit();
  }
  draw_hint_key(); // the layout's "?" area, with the backdrop it stands on
}

void draw_cells() {
  for (int x = 0; x < BOARD_SIZE; x++) {
    for (int y = 0; y < BOARD_SIZE; y++) {
      cell_pixel(game, x, y, pic_cells.x, pic_cells.y);
      pic_cells.ChooseBlit(game.board[x][y] - 1); // an empty cell is frame -1: nothing drawn
    }
  }
}

void draw_marker() {
  pic_marker.x = game.marker_x;
  pic_marker.y = game.marker_y;
  pic_marker.ChooseBlit(static_cast<int>(game.marker_frame));
}

void draw_level_title() {
  pic_level.Blit();
  font80.x = 0;
  font80.y = static_cast<float>(120 * scale);
  font80.Print(number_text(current_level), ALIGN_CENTER, 0, 0);
}
