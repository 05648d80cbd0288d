// opt.tll: any file is read without harm, and what the game writes back reads as the same options.
#include "core/globals.h"
#include "core/settings.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  save_path = fuzz::folder();
  fuzz::put_file("opt.tll", data, size);
  fullscreen_changed = 0;
  read_options();
  const int read[5] = {music_vol, sfx_vol, fullscreen, fades_off, sound_on};
  // keep_sound 1: nothing but the file is touched (no mixer, no display).
  save_options(1);
  read_options();
  const int again[5] = {music_vol, sfx_vol, fullscreen, fades_off, sound_on};
  for (int i = 0; i < 5; i++) FUZZ_CHECK(read[i] == again[i]);
  FUZZ_CHECK(volume_of(music_vol) >= 0 && volume_of(music_vol) <= 128);
  FUZZ_CHECK(volume_of(sfx_vol) >= 0 && volume_of(sfx_vol) <= 128);
  return 0;
}
