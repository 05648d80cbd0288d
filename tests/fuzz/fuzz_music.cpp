// A music track (intro.mod and the like) through the game's music loader into the mixer's
// tracker on the dummy audio driver: any bytes are refused with a message or become a track.

#include <memory>

#include "audio/audio.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::open_audio();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::put_file("track.mod", data, size);
  std::unique_ptr<music> track(new music());
  track->Load(fuzz::folder().c_str(), "track.mod");
  FUZZ_CHECK(track->name == "track.mod");
  track->Free();
  return 0;
}
