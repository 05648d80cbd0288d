// Decoding a picture file's bytes: JPEG and PNG by their own libraries with the size checked
// between the header and the pixels, BMP by the media layer after a field-by-field header check.
#include "gfx/picture_decode.h"

#include <SDL/SDL.h>
#include <SDL/SDL_image.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The image libraries' headers are plain C and need the standard types first.
#include <jpeglib.h>
#include <png.h>

namespace {
// The largest picture decoded. A decoder allocates the whole picture from the size its header
// claims before it reads a pixel, so the size is checked first: 8,192 pixels a side and 4 M
// pixels in all keep a hostile picture's peak (the decoded picture, its copy in the display's
// format and the decoder's own tables) well under 100 MB. The game's pictures are at most
// 800 x 600.
const long long max_side = 8192, max_pixels = 2048LL * 2048;
// What the PNG library may allocate for one chunk (text and profile chunks are not needed).
const png_alloc_size_t png_chunk_memory = 1u << 20;

} // namespace

bool picture_size_sane(const char* format, long long w, long long h) {
  if (w >= 1 && h >= 1 && w <= max_side && h <= max_side && w * h <= max_pixels) return true;
  char text[80]; // the media layer's error text knows no 64-bit numbers
  std::snprintf(text, sizeof text, "%s of %lld x %lld pixels", format, w, h);
  SDL_SetError("%s", text);
  return false;
}

namespace {

unsigned read_le(const unsigned char* p, int bytes) {
  unsigned v = 0;
  for (int i = bytes - 1; i >= 0; i--) v = v << 8 | p[i];
  return v;
}

// 24-bit pictures hold their bytes in the order red, green, blue, as the media layer's own JPEG
// loader makes them (the display-format conversion has a fast path for exactly this layout).
SDL_Surface* rgb_picture(int w, int h, bool alpha) {
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
  const Uint32 r = 0x000000ff, g = 0x0000ff00, b = 0x00ff0000, a = 0xff000000;
#else
  const Uint32 r = alpha ? 0xff000000 : 0xff0000, g = alpha ? 0x00ff0000 : 0x00ff00,
               b = alpha ? 0x0000ff00 : 0x0000ff, a = 0x000000ff;
#endif
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, alpha ? 32 : 24, r, g, b, alpha ? a : 0);
  if (!s) SDL_SetError("out of memory for a picture of %d x %d pixels", w, h);
  return s;
}

// ---- JPEG -------------------------------------------------------------------------------

struct jpeg_failure {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char text[JMSG_LENGTH_MAX];
};

void jpeg_fail(j_common_ptr info) {
  jpeg_failure* f = reinterpret_cast<jpeg_failure*>(info->err);
  info->err->format_message(info, f->text);
  std::longjmp(f->jump, 1);
}

// Warnings about damaged data are not printed: the picture is shown as far as it decodes.
void jpeg_quiet(j_common_ptr, int) {}

SDL_Surface* decode_jpeg(const unsigned char* bytes, size_t size) {
  jpeg_decompress_struct info;
  jpeg_failure failure;
  SDL_Surface* volatile picture = nullptr;
  info.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = jpeg_fail;
  failure.manager.emit_message = jpeg_quiet;
  failure.text[0] = '\0';
  if (setjmp(failure.jump)) {
    jpeg_destroy_decompress(&info);
    if (picture) SDL_FreeSurface(picture);
    SDL_SetError("JPEG: %s", failure.text);
    return nullptr;
  }
  jpeg_create_decompress(&info);
  info.mem->max_memory_to_use = jpeg_memory;
  jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
  // The library's own header reader, however many markers come before the frame.
  jpeg_read_header(&info, TRUE);
  if (!picture_size_sane("JPEG", info.image_width, info.image_height)) {
    jpeg_destroy_decompress(&info);
    return nullptr;
  }
  if (info.num_components != 1 && info.num_components != 3) {
    const int components = info.num_components;
    jpeg_destroy_decompress(&info);
    SDL_SetError("JPEG with %d colour components", components);
    return nullptr;
  }
  info.out_color_space = JCS_RGB;
  info.quantize_colors = FALSE;
  jpeg_start_decompress(&info);
  picture = rgb_picture(static_cast<int>(info.output_width), static_cast<int>(info.output_height), false);
  if (!picture) {
    jpeg_destroy_decompress(&info);
    return nullptr;
  }
  Uint8* pixels = static_cast<Uint8*>(picture->pixels);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = pixels + static_cast<size_t>(info.output_scanline) * picture->pitch;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return picture;
}

// ---- PNG --------------------------------------------------------------------------------

struct png_bytes {
  const unsigned char* data;
  size_t size, at;
  char error[128];
};

void png_read_bytes(png_structp png, png_bytep out, png_size_t n) {
  png_bytes* src = static_cast<png_bytes*>(png_get_io_ptr(png));
  if (n > src->size - src->at) png_error(png, "the picture is cut short");
  std::memcpy(out, src->data + src->at, n);
  src->at += n;
}

void png_fail(png_structp png, png_const_charp message) {
  png_bytes* src = static_cast<png_bytes*>(png_get_error_ptr(png));
  std::snprintf(src->error, sizeof src->error, "%s", message ? message : "damaged picture");
  png_longjmp(png, 1);
}

void png_quiet(png_structp, png_const_charp) {}

SDL_Surface* decode_png(const unsigned char* bytes, size_t size) {
  png_bytes src = {bytes, size, 0, "damaged picture"};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &src, png_fail, png_quiet);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    SDL_SetError("out of memory");
    return nullptr;
  }
  SDL_Surface* volatile picture = nullptr;
  png_bytep* volatile rows = nullptr;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    if (picture) SDL_FreeSurface(picture);
    std::free(rows);
    SDL_SetError("PNG: %s", src.error);
    return nullptr;
  }
  png_set_user_limits(png, static_cast<png_uint_32>(max_side), static_cast<png_uint_32>(max_side));
  png_set_chunk_malloc_max(png, png_chunk_memory);
  png_set_chunk_cache_max(png, 128);
  png_set_read_fn(png, &src, png_read_bytes);
  // The library's own header reader; no pixel has been decoded yet.
  png_read_info(png, info);
  png_uint_32 w = 0, h = 0;
  int depth = 0, colour = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &colour, nullptr, nullptr, nullptr);
  if (!picture_size_sane("PNG", w, h)) {
    png_destroy_read_struct(&png, &info, nullptr);
    return nullptr;
  }
  const bool palette = colour == PNG_COLOR_TYPE_PALETTE;
  bool alpha = false;
  if (palette) {
    if (depth < 8) png_set_packing(png); // one byte per pixel: the palette index
  } else {
    if (depth == 16) png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    alpha = (colour & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const int iw = static_cast<int>(w), ih = static_cast<int>(h);
  if (palette) {
    picture = SDL_CreateRGBSurface(SDL_SWSURFACE, iw, ih, 8, 0, 0, 0, 0);
    png_colorp colours = nullptr;
    int count = 0;
    if (picture && png_get_PLTE(png, info, &colours, &count) && picture->format->palette) {
      SDL_Palette* p = picture->format->palette;
      for (int i = 0; i < count && i < p->ncolors; i++) {
        p->colors[i].r = colours[i].red;
        p->colors[i].g = colours[i].green;
        p->colors[i].b = colours[i].blue;
      }
    }
  } else {
    picture = rgb_picture(iw, ih, alpha);
  }
  rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * h));
  if (!picture || !rows) png_error(png, "out of memory");
  for (png_uint_32 y = 0; y < h; y++) rows[y] = static_cast<png_bytep>(picture->pixels) + y * picture->pitch;
  png_read_image(png, rows);
  png_destroy_read_struct(&png, &info, nullptr);
  std::free(rows);
  return picture;
}

// ---- BMP --------------------------------------------------------------------------------

// A BMP's header, field by field, at the offsets the media layer's reader takes them from.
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
  return picture_size_sane("BMP", w, h);
}

SDL_Surface* decode_bmp(const unsigned char* bytes, size_t size) {
  if (!bmp_sane(bytes, size)) return nullptr;
  SDL_RWops* stream = SDL_RWFromConstMem(bytes, static_cast<int>(size));
  if (!stream) return nullptr;
  SDL_Surface* picture = IMG_LoadBMP_RW(stream);
  SDL_RWclose(stream);
  return picture;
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
} // namespace

SDL_Surface* decode_picture(const unsigned char* bytes, size_t size) {
  if (!bytes) size = 0;
  if (size > max_picture_bytes) {
    SDL_SetError("a picture file of more than %u bytes", static_cast<unsigned>(max_picture_bytes));
    return nullptr;
  }
  SDL_Surface* picture = nullptr;
  if (size >= 2 && bytes[0] == 'B' && bytes[1] == 'M')
    picture = decode_bmp(bytes, size);
  else if (size >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff)
    picture = decode_jpeg(bytes, size);
  else if (size >= 8 && std::memcmp(bytes, "\x89PNG\r\n\x1a\n", 8) == 0)
    picture = decode_png(bytes, size);
  else
    SDL_SetError("not a JPEG, PNG or BMP picture");
  return whole_or_none(picture);
}
