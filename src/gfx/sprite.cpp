// Sprites: loading a picture from the pack or a plain file, converting it to the display's
// format, and drawing it whole, as one frame of a sheet, or in part.
#include "gfx/sprite.h"

#include <SDL/SDL.h>
#include <SDL/SDL_image.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "gfx/display.h"
#include "gfx/fast_blit.h"
#include "gfx/float_int.h"
#include "gfx/pack.h"
#include "gfx/window.h"

namespace {
// Media paths have room for 254 characters.
const size_t max_path = 254;

// Screen coordinates are 16-bit in the media layer; far-away positions are held at its edge
// instead of wrapping round onto the screen.
Sint16 to_coord(long long v) {
  if (v > 32767) return 32767;
  if (v < -32768) return -32768;
  return static_cast<Sint16>(v);
}

Uint16 to_size(long long v) {
  if (v < 0) return 0;
  if (v > 65535) return 65535;
  return static_cast<Uint16>(v);
}

SDL_Rect destination(float x, float y) {
  SDL_Rect r;
  r.x = to_coord(trunc_to_int(x));
  r.y = to_coord(trunc_to_int(y));
  r.w = r.h = 0;
  return r;
}

// Whether a decoded picture's pixel format is one the media layer can convert: 8 bits with a
// palette, or 15 to 32 bits in whole bytes. A BMP header that claims, say, 2053 bits per pixel
// decodes to a 5-bit picture with no palette, whose conversion reads through a null pointer.
bool drawable_format(const SDL_PixelFormat* f) {
  if (!f) return false;
  const int bits = f->BitsPerPixel;
  if (bits == 8) return f->BytesPerPixel == 1 && f->palette && f->palette->ncolors >= 1;
  if (bits < 15 || bits > 32 || f->palette) return false;
  return f->BytesPerPixel == (bits + 7) / 8;
}

// A BMP whose header is cut short comes back from the decoder as a "picture" of 0 bits per
// pixel whose size is whatever the decoder's memory held: refuse anything without whole rows.
SDL_Surface* whole_or_none(SDL_Surface* picture) {
  if (!picture) return nullptr;
  const SDL_PixelFormat* f = picture->format;
  const bool whole = f && f->BytesPerPixel >= 1 && picture->w >= 1 && picture->h >= 1 &&
                     picture->pitch >= picture->w * f->BytesPerPixel && picture->pixels;
  if (whole && drawable_format(f)) return picture;
  SDL_FreeSurface(picture);
  SDL_SetError(whole ? "the picture's pixel format is not one the game can draw"
                     : "the picture's header is incomplete");
  return nullptr;
}

unsigned read_le(const unsigned char* p, int bytes) {
  unsigned v = 0;
  for (int i = bytes - 1; i >= 0; i--) v = v << 8 | p[i];
  return v;
}

unsigned read_be(const unsigned char* p, int bytes) {
  unsigned v = 0;
  for (int i = 0; i < bytes; i++) v = v << 8 | p[i];
  return v;
}

// The largest picture the game takes: the decoders allocate the whole picture from the size its
// header claims before reading a single pixel, so a header is held to this first. The media
// layer's pictures keep their row length in 16 bits (16,383 pixels of 4 bytes); the game's own
// pictures are at most 800 x 600.
const long long max_side = 16383, max_pixels = 4096LL * 4096;

bool size_sane(const char* format, long long w, long long h) {
  if (w >= 1 && h >= 1 && w <= max_side && h <= max_side && w * h <= max_pixels) return true;
  char text[80]; // the media layer's error text knows no 64-bit numbers
  std::snprintf(text, sizeof text, "%s of %lld x %lld pixels", format, w, h);
  SDL_SetError("%s", text);
  return false;
}

// A BMP's header, field by field.
bool bmp_sane(const unsigned char* head, size_t n) {
  if (n < 30) {
    SDL_SetError("the picture's header is incomplete");
    return false;
  }
  const unsigned header = read_le(head + 14, 4);
  long long w, h;
  unsigned bits;
  if (header == 12) { // the old, short header
    w = read_le(head + 18, 2);
    h = read_le(head + 20, 2);
    bits = read_le(head + 24, 2);
  } else if (header == 40 || header == 52 || header == 56 || header == 64 || header == 108 || header == 124) {
    w = static_cast<int>(read_le(head + 18, 4));
    h = static_cast<int>(read_le(head + 22, 4)); // negative: rows top to bottom
    bits = read_le(head + 28, 2);
  } else {
    SDL_SetError("BMP header of %u bytes", header);
    return false;
  }
  if (h < 0) h = -h;
  if (!(bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32)) {
    SDL_SetError("BMP of %u bits per pixel", bits);
    return false;
  }
  return size_sane("BMP", w, h);
}

// A JPEG's size, from its frame header: the markers are walked as the decoder walks them (bytes
// between segments skipped up to the next 0xff) until the frame header, the scan, or the end. A
// file without a frame header before its scan is left to the decoder, which refuses it.
bool jpeg_sane(SDL_RWops* stream) {
  unsigned char b[8];
  SDL_RWseek(stream, 2, RW_SEEK_SET); // past the start marker
  for (int markers = 0; markers < 10000; markers++) {
    int c;
    do { // to the next marker: 0xff, then anything but 0xff
      if (SDL_RWread(stream, b, 1, 1) != 1) return true;
    } while (b[0] != 0xff);
    do {
      if (SDL_RWread(stream, b, 1, 1) != 1) return true;
      c = b[0];
    } while (c == 0xff);
    if (c == 0x00 || c == 0x01 || c == 0xd8 || (c >= 0xd0 && c <= 0xd7)) continue; // no segment
    if (c == 0xd9 || c == 0xda) return true; // the end, or the scan: no frame header before it
    if (SDL_RWread(stream, b, 1, 2) != 2) return true;
    const int length = static_cast<int>(read_be(b, 2));
    const bool frame = c >= 0xc0 && c <= 0xcf && c != 0xc4 && c != 0xc8 && c != 0xcc;
    if (frame) {
      if (SDL_RWread(stream, b, 1, 5) != 5) return true;
      return size_sane("JPEG", read_be(b + 3, 2), read_be(b + 1, 2));
    }
    if (length < 2 || SDL_RWseek(stream, length - 2, RW_SEEK_CUR) < 0) return true;
  }
  return true;
}

// Whether a picture may go to the decoders: JPEG, PNG and BMP, the formats of the game's own
// pictures, with their sizes checked first; junk goes on to be refused by the decoders. The other
// formats the media layer reads are refused here, since their sizes are not checked.
bool picture_sane(SDL_RWops* stream) {
  unsigned char head[32] = {};
  const int got = SDL_RWread(stream, head, 1, sizeof head);
  SDL_RWseek(stream, 0, RW_SEEK_SET);
  const size_t n = got > 0 ? static_cast<size_t>(got) : 0;
  bool sane = true;
  if (n >= 2 && head[0] == 'B' && head[1] == 'M') {
    sane = bmp_sane(head, n);
  } else if (n >= 3 && head[0] == 0xff && head[1] == 0xd8 && head[2] == 0xff) {
    sane = jpeg_sane(stream);
  } else if (n >= 8 && std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) == 0) {
    sane = n >= 24 && size_sane("PNG", read_be(head + 16, 4), read_be(head + 20, 4));
    if (n < 24) SDL_SetError("the picture's header is incomplete");
  } else if (IMG_isGIF(stream) || IMG_isPCX(stream) || IMG_isLBM(stream) || IMG_isPNM(stream) ||
             IMG_isTIF(stream) || IMG_isXCF(stream) || IMG_isXPM(stream) || IMG_isXV(stream) ||
             IMG_isICO(stream) || IMG_isCUR(stream) || IMG_isWEBP(stream)) {
    SDL_SetError("not a JPEG, PNG or BMP picture");
    sane = false;
  }
  SDL_RWseek(stream, 0, RW_SEEK_SET);
  return sane;
}

// Decodes a picture from a stream that starts at the picture, after the header check; closes it.
SDL_Surface* decode_stream(SDL_RWops* stream) {
  if (!picture_sane(stream)) {
    SDL_RWclose(stream);
    return nullptr;
  }
  return IMG_Load_RW(stream, 1);
}

SDL_Surface* decode_bytes(const char* path, const char* name) {
  if (pack.count == 0) {
    // An over-long path is refused rather than cut: a cut path would name another file.
    if (std::string(path).size() > max_path) {
      SDL_SetError("path too long");
      return nullptr;
    }
    SDL_RWops* file = SDL_RWFromFile(path, "rb");
    return file ? decode_stream(file) : nullptr;
  }
  int size = 0;
  unsigned char* bytes = pack.ReadEntry(name, &size);
  if (!bytes) return nullptr;
  SDL_Surface* picture = nullptr;
  SDL_RWops* stream = SDL_RWFromMem(bytes, size);
  if (stream) picture = decode_stream(stream);
  delete[] bytes; // the decoded picture does not refer to the entry's bytes
  return picture;
}

SDL_Surface* decode(const char* path, const char* name) {
  return whole_or_none(decode_bytes(path, name));
}

// Palette pictures are keyed on the colour of their top-left pixel.
void key_on_first_pixel(SDL_Surface* picture) {
  if (!picture->format || picture->format->BitsPerPixel != 8 || !picture->format->palette) return;
  if (picture->w < 1 || picture->h < 1) return; // no first pixel to take the key from
  bool locked = SDL_MUSTLOCK(picture);
  if (locked && SDL_LockSurface(picture) < 0) return;
  Uint8 key = static_cast<const Uint8*>(picture->pixels)[0];
  if (locked) SDL_UnlockSurface(picture);
  // Not run-length encoded (SDL_RLEACCEL): every keyed picture is a sheet drawn a small part at
  // a time, and the encoded blit walks every row above the part first, which made text cost
  // three to five times as much.
  SDL_SetColorKey(picture, SDL_SRCCOLORKEY, key);
}

// The media layer converts a decoded 24-bit picture (every JPEG) in its generic per-pixel loop;
// the exact fast conversion takes a fraction of that at start-up and at each level's start.
SDL_Surface* to_display_format(SDL_Surface* picture) {
  if (SDL_Surface* fast = display_format_rgb24(picture)) return fast;
  return game_format(picture);
}
} // namespace

sprite::~sprite() { Free(); }

void sprite::Free() {
  if (surface) SDL_FreeSurface(surface);
  surface = nullptr;
  picture_changes++;
}

int sprite::Load(const char* folder, const char* name, unsigned char colour_key, unsigned char alpha) {
  std::string path = std::string(folder ? folder : "") + (name ? name : "");
  SDL_Surface* picture = decode(path.c_str(), name ? name : "");
  if (!picture) {
    std::fprintf(stderr, "Couldn't load %s: %s\n", name ? name : "", SDL_GetError());
    return -1;
  }
  if (colour_key == 1) key_on_first_pixel(picture);
  Free();
  surface = alpha == 1 ? game_format_alpha(picture) : to_display_format(picture);
  picture_changes++;
  SDL_FreeSurface(picture);
  if (!surface) {
    std::fprintf(stderr, "Couldn't convert image: %s\n", SDL_GetError());
    return -1;
  }
  w = surface->w;
  h = surface->h;
  frame_w = static_cast<float>(w);
  frame_h = static_cast<float>(h);
  return 0;
}

void sprite::Blit() {
  SDL_Rect dest = destination(x, y);
  if (draw_565(surface, nullptr, screen, dest.x, dest.y)) return;
  if (SDL_BlitSurface(surface, nullptr, screen, &dest) < 0)
    std::fprintf(stderr, "Blit error: sprite::Blit()\n");
}

void sprite::ChooseBlit(int number) {
  if (number < 0) return;
  // A frame wider than the picture (or no frame size at all) leaves no column to draw from.
  if (!(frame_w > 0)) return;
  int columns = trunc_to_int(static_cast<float>(w) / frame_w);
  if (columns < 1) return;
  SDL_Rect src;
  src.x = to_coord(trunc_to_int(frame_w * static_cast<float>(number % columns)));
  src.y = to_coord(trunc_to_int(frame_h * static_cast<float>(number / columns)));
  src.w = to_size(trunc_to_int(frame_w));
  src.h = to_size(trunc_to_int(frame_h));
  SDL_Rect dest = destination(x, y);
  if (!draw_enabled) return;
  if (draw_565(surface, &src, screen, dest.x, dest.y)) return;
  if (SDL_BlitSurface(surface, &src, screen, &dest) < 0)
    std::fprintf(stderr, "Blit error: sprite::ChooseBlit(int number)\n");
}

void sprite::BlitPart(int px, int py, int x1, int y1) {
  SDL_Rect src;
  src.x = to_coord(px);
  src.y = to_coord(py);
  src.w = to_size(x1);
  src.h = to_size(y1);
  SDL_Rect dest = destination(x, y);
  if (!draw_enabled) return;
  if (draw_565(surface, &src, screen, dest.x, dest.y)) return;
  if (SDL_BlitSurface(surface, &src, screen, &dest) < 0)
    std::fprintf(stderr, "Blit error: sprite::BlitPart(int x, int y, int x1, int y1)\n");
}

void sprite::Alpha(int value) {
  if (!surface) return; // nothing to make transparent
  // The conversion to a byte is the opacity modulo 256, for negative values too.
  if (SDL_SetAlpha(surface, SDL_SRCALPHA, static_cast<Uint8>(value & 0xff)) < 0)
    std::fprintf(stderr, "Alpha error: sprite::Alpha(int value)");
}
