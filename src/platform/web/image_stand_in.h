// The picture loading the browser build uses in place of the image library, which the page does
// not have.
#pragma once

struct SDL_Surface;
struct SDL_RWops;

// What the image library's IMG_Load_RW makes of a BMP or JPEG picture: BMPs through the media
// layer's own reader, JPEGs decoded by libjpeg into 24-bit RGB (32-bit CMYK for four-component
// files) as the library lays them out. Any other picture is refused with a message. Closes the
// stream when close is non-zero; null (and the media layer's error text) on failure.
SDL_Surface* load_picture(SDL_RWops* stream, int close);
