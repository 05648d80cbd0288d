// Bitmap fonts: a glyph picture with a metrics file, printed in four alignment modes.
#pragma once
#include "gfx/sprite.h"

enum { ALIGN_LEFT = 0, ALIGN_CENTER = 1, ALIGN_RIGHT = 2, ALIGN_JUSTIFY = 3 };

struct glyph_box {
  int x, y, w, h;
};

class font : public sprite {
public:
  float last_x = 0, last_y = 0, last_width = 0;
  int glyph_count = 0;
  unsigned char glyph_index[256] = {};
  glyph_box glyph_rect[255] = {};
  int style_step = 0;
  int space_width = 0;
  int style = 0;

  void LoadMetrics(const char* folder, const char* file_name, int space_w, int step);
  int TextWidth(const char* text);
  void Print(const char* text, int mode, int a, int b);
  bool Contains(int px, int py) const;
  // The glyph rectangle that character c draws (an empty one when its glyph number has none).
  const glyph_box& glyph_of(unsigned char c) const;
};
