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
