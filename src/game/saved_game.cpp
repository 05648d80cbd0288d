// cont.tll: one decimal number, the level to continue from.
#include "game/saved_game.h"

#include <cstdio>

#include "core/atomic_file.h"
#include "core/globals.h"
#include "core/scan.h"
#include "game/game_state.h"

void read_saved_game() {
  file_path = save_path + "cont.tll";
  std::string bytes, why;
  if (!read_small_file(file_path, bytes, 64, &why)) {
    if (!why.empty())
      std::fprintf(stderr, "Couldn't read %s (%s): starting from level 1\n", file_path.c_str(), why.c_str());
    return;
  }
  text_scanner scan(bytes);
  int value;
  if (!scan.read_int(value)) return;
  // A level outside the set would index past the level store: start from the beginning.
  current_level = (value >= 1 && value <= 80) ? value : 1;
  // A set shorter than the saved level continues from its last level.
  if (current_level > last_level(levels)) current_level = last_level(levels);
}

void write_saved_game() {
  file_path = save_path + "cont.tll";
  if (!write_file_atomically(file_path, number_text(current_level))) {
    static bool reported = false;
    if (!reported) std::fprintf(stderr, "Couldn't save %s\n", file_path.c_str());
    reported = true;
  }
}
