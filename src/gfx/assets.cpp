// STUB: replaced by the graphics work.
#include "gfx/assets.h"
void load_assets() { load_graphics(); }
void load_graphics() {}
