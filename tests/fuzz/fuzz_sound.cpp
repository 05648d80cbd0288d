// An effect (zo_1.wav and the like) through the game's sound loader into the mixer on the dummy
// audio driver: any bytes are refused with a message or become a sample the mixer holds.
#include <SDL/SDL_mixer.h>

#include <memory>

#include <string>

#include "audio/audio.h"
#include "audio/wave.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::open_audio();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::put_file("effect.wav", data, size);
  std::unique_ptr<sound> effect(new sound());
  effect->Load(fuzz::folder().c_str(), "effect.wav");
  // A 22050 Hz stereo sample of the device's format: whatever came in is at most what the
  // slowest accepted rate (1000 a second, 8-bit mono) grows to, with room for rounding.
  if (effect->chunk) FUZZ_CHECK(effect->chunk->alen <= size * 4 * 23 + 4096);
  // The mixer holds a sample exactly when the game's own reader took the file.
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  wave_samples w;
  FUZZ_CHECK(read_wave(bytes, w, nullptr) == (effect->chunk != nullptr));
  return 0;
}
