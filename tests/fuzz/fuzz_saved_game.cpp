// cont.tll: whatever it holds, the level to continue from is one of the set, and a written save
// reads back as the same level.
#include "core/globals.h"
#include "fuzz_common.h"
#include "game/saved_game.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  save_path = fuzz::folder();
  fuzz::put_file("cont.tll", data, size);
  current_level = 1;
  read_saved_game();
  FUZZ_CHECK(current_level >= 1 && current_level <= 80);
  const int level = current_level;
  write_saved_game();
  current_level = 1;
  read_saved_game();
  FUZZ_CHECK(current_level == level);
  return 0;
}
