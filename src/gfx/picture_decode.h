// Decoding a picture file's bytes: JPEG and PNG by their own libraries, whose header readers
// give the size that is checked before a single pixel is decoded; BMP by the media layer after
// its header is read field by field. Every other format is refused.
#pragma once
#include <cstddef>

struct SDL_Surface;

// The largest picture file read at all (the game's largest picture is some 150 KB).
const size_t max_picture_bytes = 16u << 20;

// The decoded picture (free with SDL_FreeSurface), or nullptr with the reason in SDL_GetError.
SDL_Surface* decode_picture(const unsigned char* bytes, size_t size);

// Whether a picture of this size may be decoded (its reason in SDL_GetError when not); every
// decoder asks it between reading the header and allocating the picture.
bool picture_size_sane(const char* format, long long w, long long h);
// What the JPEG library may hold besides the picture (a progressive picture's coefficients).
const long jpeg_memory = 32L << 20;
