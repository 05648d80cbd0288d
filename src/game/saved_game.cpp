// cont.tll: one decimal number, the level to continue from.
#include "game/saved_game.h"

#include <cstdio>

#include "core/atomic_file.h"
#include "core/globals.h"
#include "core/scan.h"

void read_saved_game() {
  file_path = save_path + "cont.tll";
  std::string bytes;
  if (!read_small_file(file_path, bytes, 64)) return;
  text_scanner scan(bytes);
  int value;
  if (!scan.read_int(value)) return;
  // A level outside the set would index past the level store: start from the beginning.
  current_level = (value >= 1 && value <= 80) ? value : 1;
}

void write_saved_game() {
  file_path = save_path + "cont.tll";
  if (!write_file_atomically(file_path, number_text(current_level))) {
    static bool reported = false;
    if (!reported) std::fprintf(stderr, "Couldn't save %s\n", file_path.c_str());
    reported = true;
  }
}
