// config.tll: whatever the file holds, the scale and screen size handed to the display are usable.
#include "core/globals.h"
#include "core/settings.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  data_path = fuzz::folder();
  fuzz::put_file("config.tll", data, size);
  device_profile = scale = cfg_width = cfg_height = 0;
  read_config();
  // The layout multiplies by the scale and the cell size divides by it.
  FUZZ_CHECK(scale >= 1 && scale <= 16);
  FUZZ_CHECK(cfg_width >= 1 && cfg_width <= 8192);
  FUZZ_CHECK(cfg_height >= 1 && cfg_height <= 8192);
  return 0;
}
