// STUB: replaced by the text work.
#include "text/font.h"
void font::LoadMetrics(const char*, const char*, int space_w, int step) { space_width = space_w; style_step = step; style = 0; }
int font::TextWidth(const char*) { return 0; }
void font::Print(const char*, int, int, int) {}
bool font::Contains(int, int) const { return false; }
