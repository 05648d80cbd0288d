// A JPEG picture decoded a few rows at a time with the JPEG library the media layer's image
// loader uses, set up as that loader sets it up (RGB output, the library's default decoding), and
// each row narrowed to the display's 5-6-5 as the conversion of a decoded picture narrows it: the
// pixels are those of loading the picture whole (tests/unit/test_stepped_picture.cpp).
#include "gfx/stepped_picture.h"

#include <SDL/SDL.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// jpeglib.h needs size_t and FILE first.
#include <jpeglib.h>

#include "gfx/display.h"
#include "gfx/fast_blit.h"
#include "gfx/pack.h"
#include "gfx/picture_decode.h"
#include "gfx/sprite.h"
#include "core/regular_file.h"

namespace {
// Media paths have room for 254 characters, as for every other picture.
const size_t max_path = 254;

// The picture's bytes, from the pack when it has entries, or from the plain file (a regular file
// of at most the largest picture file the game takes, as for every other picture).
bool read_bytes(const char* folder, const char* name, std::vector<unsigned char>& bytes) {
  if (pack.count != 0) {
    int size = 0;
    unsigned char* entry = pack.ReadEntry(name, &size);
    if (!entry) return false;
    bytes.assign(entry, entry + (size > 0 ? size : 0));
    delete[] entry;
    return true;
  }
  const std::string path = std::string(folder ? folder : "") + (name ? name : "");
  if (path.size() > max_path) return false;
  std::string whole;
  if (!read_small_file(path, whole, max_picture_bytes + 1, nullptr) || whole.size() > max_picture_bytes) return false;
  bytes.assign(whole.begin(), whole.end());
  return true;
}

// The bytes as the library's source: all of them at once; past their end a made-up end marker,
// as the media layer's loader gives a file that ends early.
const JOCTET end_marker[2] = {0xff, JPEG_EOI};
void source_start(j_decompress_ptr) {}
boolean source_fill(j_decompress_ptr cinfo) {
  cinfo->src->next_input_byte = end_marker;
  cinfo->src->bytes_in_buffer = 2;
  return TRUE;
}
void source_skip(j_decompress_ptr cinfo, long count) {
  jpeg_source_mgr* src = cinfo->src;
  while (count > static_cast<long>(src->bytes_in_buffer)) {
    count -= static_cast<long>(src->bytes_in_buffer);
    source_fill(cinfo);
  }
  if (count > 0) {
    src->next_input_byte += count;
    src->bytes_in_buffer -= static_cast<size_t>(count);
  }
}
void source_end(j_decompress_ptr) {}

// The library reports an error by calling error_exit, which must not return: back to the call.
struct error_jump {
  jpeg_error_mgr manager;
  std::jmp_buf escape;
};
void error_exit(j_common_ptr cinfo) {
  char text[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, text);
  SDL_SetError("%s", text);
  std::longjmp(reinterpret_cast<error_jump*>(cinfo->err)->escape, 1);
}
void no_message(j_common_ptr) {} // warnings are not printed, as by the media layer's loader
} // namespace

struct stepped_picture::decoder {
  std::vector<unsigned char> bytes;
  jpeg_decompress_struct cinfo;
  error_jump errors;
  jpeg_source_mgr source;
  bool created = false, failed = false;
  SDL_Surface* out = nullptr;      // the picture in the display's format, filled row by row
  std::vector<JSAMPLE> rgb;        // one decoded row
  std::string error;

  ~decoder() {
    if (created) jpeg_destroy_decompress(&cinfo);
    if (out) SDL_FreeSurface(out);
  }
};

stepped_picture::~stepped_picture() { cancel(); }

void stepped_picture::cancel() {
  delete state;
  state = nullptr;
  picture_name.clear();
}

bool stepped_picture::begin(const char* folder, const char* name) {
  cancel();
  if (!name || !display_takes_rgb24()) return false;
  decoder* d = new decoder;
  if (!read_bytes(folder, name, d->bytes) || d->bytes.size() < 3 || d->bytes[0] != 0xff || d->bytes[1] != 0xd8 ||
      d->bytes[2] != 0xff) {
    delete d;
    return false;
  }
  jpeg_decompress_struct& c = d->cinfo;
  c.err = jpeg_std_error(&d->errors.manager);
  d->errors.manager.error_exit = error_exit;
  d->errors.manager.output_message = no_message;
  if (setjmp(d->errors.escape)) {
    delete d;
    return false; // loaded whole instead, which reports the error
  }
  jpeg_create_decompress(&c);
  d->created = true;
  d->source.init_source = source_start;
  d->source.fill_input_buffer = source_fill;
  d->source.skip_input_data = source_skip;
  d->source.resync_to_restart = jpeg_resync_to_restart;
  d->source.term_source = source_end;
  d->source.next_input_byte = d->bytes.data();
  d->source.bytes_in_buffer = d->bytes.size();
  c.src = &d->source;
  c.mem->max_memory_to_use = jpeg_memory;
  jpeg_read_header(&c, TRUE);
  // The size the library's own header reader found is held to the same limits as every picture's
  // before anything is allocated for it (a refused one is then loaded whole, which says why).
  if (!picture_size_sane("JPEG", c.image_width, c.image_height)) {
    delete d;
    return false;
  }
  // Four components (CMYK) take another way through the media layer's loader.
  if (c.num_components == 4) {
    delete d;
    return false;
  }
  c.out_color_space = JCS_RGB;
  c.quantize_colors = FALSE;
  jpeg_calc_output_dimensions(&c);
  d->out = SDL_CreateRGBSurface(SDL_SWSURFACE, static_cast<int>(c.output_width), static_cast<int>(c.output_height),
                                16, 0xf800, 0x07e0, 0x001f, 0);
  if (!d->out || c.output_components != 3) {
    delete d;
    return false;
  }
  d->rgb.resize(static_cast<size_t>(c.output_width) * 3);
  jpeg_start_decompress(&c);
  state = d;
  picture_name = name;
  return true;
}

bool stepped_picture::advance(int rows) {
  decoder* d = state;
  if (!d || d->failed) return true;
  jpeg_decompress_struct& c = d->cinfo;
  if (setjmp(d->errors.escape)) {
    d->failed = true;
    d->error = SDL_GetError();
    return true;
  }
  for (int i = 0; i < rows && c.output_scanline < c.output_height; i++) {
    const JDIMENSION y = c.output_scanline;
    JSAMPROW line = d->rgb.data();
    if (jpeg_read_scanlines(&c, &line, 1) != 1) break;
    narrow_rgb24_row(d->rgb.data(), reinterpret_cast<uint16_t*>(static_cast<Uint8*>(d->out->pixels) + y * d->out->pitch),
                     static_cast<int>(c.output_width));
  }
  return c.output_scanline >= c.output_height;
}

int stepped_picture::rows_left() const {
  if (!state || state->failed) return 0;
  return static_cast<int>(state->cinfo.output_height - state->cinfo.output_scanline);
}

SDL_Surface* stepped_picture::take() {
  decoder* d = state;
  if (!d || d->failed || rows_left() > 0) {
    SDL_SetError("%s", d && d->failed ? d->error.c_str() : "the picture is not decoded yet");
    return nullptr;
  }
  // The rest of the file, to its end marker: an error there fails the picture, as it fails the
  // media layer's loader.
  if (setjmp(d->errors.escape)) {
    const std::string error = SDL_GetError();
    cancel();
    SDL_SetError("%s", error.c_str());
    return nullptr;
  }
  jpeg_finish_decompress(&d->cinfo);
  SDL_Surface* out = d->out;
  d->out = nullptr;
  cancel();
  return out;
}
