// STUB: replaced by the graphics work.
#include "gfx/pack.h"
resource_pack pack;
void resource_pack::LoadIndex(const char*, const char*, const char*) { count = 0; }
int resource_pack::FindEntry(const char*) const { return count - 1; }
unsigned char* resource_pack::ReadEntry(const char*, int* size) const { *size = 0; return nullptr; }
