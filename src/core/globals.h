// The game's shared variables and global objects. They are all defined in globals.cpp, in the
// order in which they must be constructed (and, in reverse, destroyed).
#pragma once
#include <string>

class sprite;
class font;
class fade;
class music;
class sound;

extern int fps;                 // frames per second, re-published each frame from the clock
extern unsigned char running;   // the main loop goes on while set
extern unsigned char suspended; // while set, no screen handler runs
extern int current_level;       // 1 .. 80
extern int board_origin_x, board_origin_y;
extern int selection;           // highlighted item of the menu, options or question; 10 + k = chosen

extern std::string exe_dir, save_path, data_path, file_path;
extern char data_dir[256];

extern sprite pic_title, pic_game, pic_back, pic_cells, pic_level, pic_marker, pic_bad, pic_areyou;
extern sprite pic_end[4];
extern music tune;
extern sound sfx[6];
extern font font12, font10, font7, font80;
extern fade screen_fade;
extern sprite pic_particle;
extern sprite pic_hint[3]; // the hint's arrows, the layout's hint key ("?"), the message bar
extern std::string state, phase;

// Writes n in decimal into one shared buffer and returns it; each call overwrites the last text.
const char* number_text(int n);
