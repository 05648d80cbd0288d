// STUB: replaced by the graphics work.
#include "gfx/pixel.h"
uint32_t map_color(int, int, int) { return 0; }
bool lock_surface(SDL_Surface*) { return true; }
void unlock_surface(SDL_Surface*) {}
void put_pixel(int, int, uint32_t, SDL_Surface*) {}
