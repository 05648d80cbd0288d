// BMP and JPEG pictures for the browser build, decoded as the image library decodes them. The
// desktop's tests hold it to the library on every picture the game ships.
#include "platform/web/image_stand_in.h"

#include <SDL/SDL.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

namespace {
// Keeps the error manager as the first member, so the pointer libjpeg holds in info->err can be
// cast back to the whole struct to reach the jump buffer.
struct jpeg_failure {
  jpeg_error_mgr manager;
  std::jmp_buf escape;
};

// Replaces libjpeg's exit on a fatal error: control jumps back to the setjmp in decode_jpeg
// instead.
void jpeg_fail(j_common_ptr info) { std::longjmp(reinterpret_cast<jpeg_failure*>(info->err)->escape, 1); }
void jpeg_quiet(j_common_ptr) {}

// The whole stream from where it stands; the game's pictures are small.
bool read_rest(SDL_RWops* stream, std::vector<unsigned char>& bytes) {
  unsigned char chunk[4096];
  // Appends 4096-byte chunks until a read gives 0 or less; false when the stream had nothing left.
  for (int n; (n = SDL_RWread(stream, chunk, 1, sizeof chunk)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
  return !bytes.empty();
}

SDL_Surface* decode_jpeg(const std::vector<unsigned char>& bytes) {
  jpeg_decompress_struct info;
  jpeg_failure failure;
  // Volatile because it is set after setjmp, and only a volatile local keeps that value when a
  // longjmp returns here.
  SDL_Surface* volatile picture = nullptr;
  info.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = jpeg_fail;
  failure.manager.output_message = jpeg_quiet;
  // Nonzero only after jpeg_fail jumps back; the half-built picture is freed there.
  if (setjmp(failure.escape)) {
    jpeg_destroy_decompress(&info);
    if (picture) SDL_FreeSurface(picture);
    SDL_SetError("JPEG loading error");
    return nullptr;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  info.quantize_colors = FALSE;
  // Four components come out as 32-bit CMYK; anything else as 24-bit RGB, red in the lowest byte.
  if (info.num_components == 4) {
    info.out_color_space = JCS_CMYK;
    jpeg_calc_output_dimensions(&info);
    picture = SDL_CreateRGBSurface(SDL_SWSURFACE, static_cast<int>(info.output_width),
                                   static_cast<int>(info.output_height), 32, 0x00ff0000, 0x0000ff00, 0x000000ff,
                                   0xff000000);
  } else {
    info.out_color_space = JCS_RGB;
    jpeg_calc_output_dimensions(&info);
    picture = SDL_CreateRGBSurface(SDL_SWSURFACE, static_cast<int>(info.output_width),
                                   static_cast<int>(info.output_height), 24, 0x0000ff, 0x00ff00, 0xff0000, 0);
  }
  if (!picture) {
    jpeg_destroy_decompress(&info);
    SDL_SetError("Out of memory");
    return nullptr;
  }
  jpeg_start_decompress(&info);
  while (info.output_scanline < info.output_height) {
    // Each scanline is written straight into its own row of the picture, pitch covering any row
    // padding.
    JSAMPROW row = static_cast<Uint8*>(picture->pixels) + info.output_scanline * picture->pitch;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return picture;
}
} // namespace

SDL_Surface* load_picture(SDL_RWops* stream, int close) {
  if (!stream) {
    SDL_SetError("Passed a NULL data source");
    return nullptr;
  }
  // Peeks at three bytes and seeks back, so whichever reader follows starts at the picture's first
  // byte.
  const int start = SDL_RWtell(stream);
  unsigned char head[3] = {};
  const int got = SDL_RWread(stream, head, 1, 3);
  SDL_RWseek(stream, start, RW_SEEK_SET);
  SDL_Surface* picture = nullptr;
  if (got >= 2 && head[0] == 'B' && head[1] == 'M') {
    // Returns at once, since the BMP reader closes the stream itself when close is set.
    return SDL_LoadBMP_RW(stream, close);
  } else if (got == 3 && head[0] == 0xff && head[1] == 0xd8 && head[2] == 0xff) {
    std::vector<unsigned char> bytes;
    if (read_rest(stream, bytes)) picture = decode_jpeg(bytes);
    // A failed JPEG leaves the stream back at its start.
    if (!picture) SDL_RWseek(stream, start, RW_SEEK_SET);
  } else {
    SDL_SetError("Unsupported image format");
  }
  if (close) SDL_RWclose(stream);
  return picture;
}
