// A picture through the pack into the sprite loader, on the dummy video driver: any bytes are
// either refused with a message or become a picture that can be drawn whole, by frame and by part.
// Input: one byte of flags (bit 0 colour key, bit 1 alpha), then the picture's bytes.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz_common.h"
#include "gfx/display.h"
#include "gfx/pack.h"
#include "gfx/sprite.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  display_open("Kelvaro", 320, 240, 0);
  set_drawing(1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const unsigned char colour_key = data[0] & 1, alpha = (data[0] >> 1) & 1;
  fuzz::put_file("gfx.pak", data + 1, size - 1);
  // Two entries, so that the picture's own name is found by comparison, not as the last entry.
  const std::string def = "pic.bmp 0 " + std::to_string(size - 1) + "\nother.jpg 0 0\nend\n";
  fuzz::put_file("gfx.def", def);
  pack.LoadIndex(fuzz::folder().c_str(), "gfx.pak", "gfx.def");
  FUZZ_CHECK(pack.count == 2);

  std::unique_ptr<sprite> pic(new sprite());
  if (pic->Load(fuzz::folder().c_str(), "pic.bmp", colour_key, alpha) != 0) {
    FUZZ_CHECK(pic->surface == nullptr);
    return 0;
  }
  FUZZ_CHECK(pic->surface != nullptr && pic->w > 0 && pic->h > 0);
  FUZZ_CHECK(pic->frame_w == pic->w && pic->frame_h == pic->h);
  pic->x = -3;
  pic->y = 5;
  pic->Blit();
  pic->frame_w = 24;
  pic->frame_h = 24;
  for (int frame = -1; frame < 6; frame++) pic->ChooseBlit(frame);
  pic->BlitPart(0, 0, pic->w, pic->h);
  pic->BlitPart(pic->w - 1, pic->h - 1, 50, 50);
  pic->Alpha(128);
  pic->Blit();
  pic->Alpha(256);
  return 0;
}
