// STUB: replaced by the graphics work.
#include "gfx/fade.h"
void fade::set_color(int r, int g, int b) { red = r; green = g; blue = b; }
void fade::start() { step = 1; finished = 0; }
void fade::maluj() { if (finished) return; if (step > frames) finished = 1; else step++; }
