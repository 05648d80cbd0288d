// Font metrics (verdana12.txt and the like): any file leaves every character on a glyph of the
// table, and measuring and laying out text stays within the glyph table.
#include <cstring>
#include <memory>

#include "fuzz_common.h"
#include "text/font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::put_file("metrics.txt", data, size);
  // A fresh font each time: a second read keeps the first one's characters, as the game's reload does.
  std::unique_ptr<font> made(new font());
  font& metrics = *made;
  metrics.LoadMetrics(fuzz::folder().c_str(), "metrics.txt", 5, 19);
  FUZZ_CHECK(metrics.glyph_count >= 0 && metrics.glyph_count <= 255);
  const int glyphs = metrics.glyph_count > 0 ? metrics.glyph_count : 1;
  for (int c = 0; c < 256; c++) FUZZ_CHECK(metrics.glyph_index[c] < glyphs);

  // Every character once, then the file's own bytes as a text: no drawing (no display), only
  // the measuring and the layout arithmetic of all four alignments.
  char text[257];
  for (int c = 1; c < 256; c++) text[c - 1] = static_cast<char>(c);
  text[255] = '\0';
  metrics.TextWidth(text);
  std::string own(reinterpret_cast<const char*>(data), size > 200 ? 200 : size);
  own = own.c_str();
  const char* texts[] = {text, own.c_str(), "a b c", ""};
  for (const char* t : texts) {
    for (int mode = ALIGN_LEFT; mode <= ALIGN_JUSTIFY; mode++) {
      metrics.x = 10;
      metrics.y = 10;
      metrics.Print(t, mode, mode == ALIGN_JUSTIFY ? 10 : 0, mode == ALIGN_JUSTIFY ? 310 : 0);
      metrics.Contains(20, 20);
    }
  }
  return 0;
}
