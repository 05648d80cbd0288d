// Drawing the play screen: the backdrop of each screen layout, the cells, the marker and the
// level title; and loading the background and tile sheet of a level's group of ten.
#include "game/board_draw.h"

#include <cstdio>

#include "core/globals.h"
#include "core/settings.h"
#include "game/game_state.h"
#include "game/hint_play.h"
#include "gfx/display.h"
#include "gfx/sprite.h"
#include "text/font.h"

void load_picture_set(int level) {
  if (level > 80) return; // no group
  int group = level <= 10 ? 1 : (level - 1) / 10 + 1;
  char back_name[16], cells_name[16];
  std::snprintf(back_name, sizeof back_name, "%d.jpg", group);
  if (group == 1)
    std::snprintf(cells_name, sizeof cells_name, "klocki.jpg");
  else
    std::snprintf(cells_name, sizeof cells_name, "klocki%d.jpg", group);
  // Loaded again at every level start, also when the group has not changed.
  pic_back.Load(data_dir, back_name, 0, 0);
  pic_cells.Load(data_dir, cells_name, 0, 0);
  pic_cells.frame_w = static_cast<float>(24 * scale);
  pic_cells.frame_h = static_cast<float>(24 * scale);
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
