// Every global object of the game, defined here in the order in which it must be constructed;
// process exit destroys them in the reverse order.
#include "core/globals.h"

#include <cstdio>

#include "audio/audio.h"
#include "gfx/fade.h"
#include "gfx/sprite.h"
#include "text/font.h"

// Plain shared variables (no construction).
int fps = 20;
unsigned char running;
unsigned char suspended;
int current_level = 1;
int board_origin_x, board_origin_y;
int selection;
char data_dir[256];

// The global objects, in their fixed order.
std::string exe_dir;
std::string save_path;
std::string data_path;
std::string file_path;
sprite pic_title;
sprite pic_game;
sprite pic_back;
sprite pic_cells;
sprite pic_level;
sprite pic_marker;
sprite pic_bad;
sprite pic_areyou;
sprite pic_end[4];
music tune;
sound sfx[6];
font font12;
font font10;
font font7;
font font80;
fade screen_fade;
sprite pic_particle;
sprite pic_hint[3];
std::string state;
std::string phase;

const char* number_text(int n) {
  static char text[20];
  std::snprintf(text, sizeof text, "%d", n);
  return text;
}
