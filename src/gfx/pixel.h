// Single-pixel access to pictures in the display's format.
#pragma once
#include <cstdint>

struct SDL_Surface;

uint32_t map_color(int red, int green, int blue);
// Returns false when the lock failed; the caller must not touch the pixels then.
bool lock_surface(SDL_Surface* surface);
void unlock_surface(SDL_Surface* surface);
void put_pixel(int x, int y, uint32_t value, SDL_Surface* surface);
