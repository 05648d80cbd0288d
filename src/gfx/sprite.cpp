// Sprites: loading a picture from the pack or a plain file, converting it to the display's
// format, and drawing it whole, as one frame of a sheet, or in part.
#include "gfx/sprite.h"

#include <SDL/SDL.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/regular_file.h"
#include "gfx/display.h"
#include "gfx/fast_blit.h"
#include "gfx/float_int.h"
#include "gfx/pack.h"
#include "gfx/picture_decode.h"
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

// The picture's bytes, from the pack or from a plain file (a regular file only, read whole up
// to the largest picture file the game takes), decoded.
SDL_Surface* decode(const char* path, const char* name) {
  if (pack.count > 0) {
    int size = 0;
    unsigned char* bytes = pack.ReadEntry(name, &size);
    if (!bytes) return nullptr;
    SDL_Surface* picture = decode_picture(bytes, static_cast<size_t>(size));
    delete[] bytes; // the decoded picture does not refer to the entry's bytes
    return picture;
  }
  // An over-long path is refused rather than cut: a cut path would name another file.
  if (std::strlen(path) > max_path) {
    SDL_SetError("path too long");
    return nullptr;
  }
  std::string bytes, why;
  if (!read_small_file(path, bytes, max_picture_bytes + 1, &why)) {
    SDL_SetError("Couldn't open %s%s%s", path, why.empty() ? "" : ": ", why.c_str());
    return nullptr;
  }
  return decode_picture(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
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

void sprite::Adopt(SDL_Surface* converted) {
  Free();
  surface = converted;
  picture_changes++;
  blit_reported = false; // a new picture may be reported again
  if (!surface) return;
  w = surface->w;
  h = surface->h;
  frame_w = static_cast<float>(w);
  frame_h = static_cast<float>(h);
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
  blit_reported = false; // a new picture may be reported again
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

// A picture that failed to load was reported then; one that fails to draw is reported once,
// not at every glyph of every frame.
void sprite::report_blit(const char* message) {
  if (blit_reported) return;
  blit_reported = true;
  std::fputs(message, stderr);
}

void sprite::Blit() {
  if (!surface) return; // its loading failure was the report
  SDL_Rect dest = destination(x, y);
  if (draw_565(surface, nullptr, screen, dest.x, dest.y)) return;
  if (SDL_BlitSurface(surface, nullptr, screen, &dest) < 0) report_blit("Blit error: sprite::Blit()\n");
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
  if (!draw_enabled || !surface) return;
  if (draw_565(surface, &src, screen, dest.x, dest.y)) return;
  if (SDL_BlitSurface(surface, &src, screen, &dest) < 0)
    report_blit("Blit error: sprite::ChooseBlit(int number)\n");
}

void sprite::BlitPart(int px, int py, int x1, int y1) {
  SDL_Rect src;
  src.x = to_coord(px);
  src.y = to_coord(py);
  src.w = to_size(x1);
  src.h = to_size(y1);
  SDL_Rect dest = destination(x, y);
  if (!draw_enabled || !surface) return;
  if (draw_565(surface, &src, screen, dest.x, dest.y)) return;
  if (SDL_BlitSurface(surface, &src, screen, &dest) < 0)
    report_blit("Blit error: sprite::BlitPart(int x, int y, int x1, int y1)\n");
}

void sprite::Alpha(int value) {
  if (!surface) return; // nothing to make transparent
  // The conversion to a byte is the opacity modulo 256, for negative values too.
  if (SDL_SetAlpha(surface, SDL_SRCALPHA, static_cast<Uint8>(value & 0xff)) < 0)
    report_blit("Alpha error: sprite::Alpha(int value)");
}
