// Small fixtures for the graphics and text tests: a scratch folder, pictures with known pixels
// saved as BMP, font metrics files, and reading pixels back from the display.
#pragma once

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gfx/display.h"
#include "gfx/pixel.h"

namespace gfx_test {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
// path() ends in '/', as the media folder does.
class scratch_dir {
public:
  scratch_dir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kelvaro_gfx_XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) ADD_FAILURE() << "cannot make a scratch folder";
    dir = std::string(buffer.data()) + "/";
  }
  ~scratch_dir() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  scratch_dir(const scratch_dir&) = delete;
  scratch_dir& operator=(const scratch_dir&) = delete;
  const std::string& path() const { return dir; }
  std::string file(const std::string& name) const { return dir + name; }

private:
  std::string dir;
};

// FNV-1a over the rows of a surface's pixel bytes.
inline uint32_t raw_checksum(SDL_Surface* s) {
  uint32_t hash = 2166136261u;
  const int bytes = s->w * s->format->BytesPerPixel;
  for (int y = 0; y < s->h; y++) {
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    for (int i = 0; i < bytes; i++) hash = (hash ^ p[i]) * 16777619u;
  }
  return hash;
}

inline void write_file(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

inline std::string read_file(const std::string& path) {
  std::string bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return bytes;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, got);
  std::fclose(f);
  return bytes;
}

// Colours are written 0xRRGGBB.
using colour_at = std::function<uint32_t(int x, int y)>;

inline void save_bmp24(const std::string& path, int w, int h, const colour_at& colour) {
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xff0000, 0x00ff00, 0x0000ff, 0);
  ASSERT_NE(s, nullptr);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      uint32_t c = colour(x, y);
      Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 3;
      Uint32 v = SDL_MapRGB(s->format, (c >> 16) & 0xff, (c >> 8) & 0xff, c & 0xff);
      p[0] = v & 0xff;
      p[1] = (v >> 8) & 0xff;
      p[2] = (v >> 16) & 0xff;
    }
  ASSERT_EQ(SDL_SaveBMP(s, path.c_str()), 0);
  SDL_FreeSurface(s);
}

// An 8-bit palette picture: index(x, y) picks one of the palette's colours.
inline void save_bmp8(const std::string& path, int w, int h, const std::vector<uint32_t>& palette,
                      const std::function<int(int x, int y)>& index) {
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 8, 0, 0, 0, 0);
  ASSERT_NE(s, nullptr);
  std::vector<SDL_Color> colours(palette.size());
  for (size_t i = 0; i < palette.size(); i++) {
    colours[i].r = (palette[i] >> 16) & 0xff;
    colours[i].g = (palette[i] >> 8) & 0xff;
    colours[i].b = palette[i] & 0xff;
    colours[i].unused = 0;
  }
  SDL_SetColors(s, colours.data(), 0, static_cast<int>(colours.size()));
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) static_cast<Uint8*>(s->pixels)[y * s->pitch + x] = static_cast<Uint8>(index(x, y));
  ASSERT_EQ(SDL_SaveBMP(s, path.c_str()), 0);
  SDL_FreeSurface(s);
}

inline void save_plain_bmp(const std::string& path, int w, int h, uint32_t colour) {
  save_bmp24(path, w, h, [colour](int, int) { return colour; });
}

// The display of a handheld: 320 x 240, drawing switched on. Opened once per test program.
inline void open_test_display() {
  static bool opened = false;
  if (!opened) {
    display_open("Kelvaro test", 320, 240, 0);
    opened = true;
  }
  set_drawing(1);
}

// A colour as the display stores it.
inline uint32_t display_value(uint32_t rgb) { return map_color((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff); }

inline uint32_t pixel_of(SDL_Surface* s, int x, int y) {
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  uint32_t v = 0;
  switch (s->format->BytesPerPixel) {
  case 1: v = *p; break;
  case 2: v = *reinterpret_cast<const Uint16*>(p); break;
  case 3: v = p[0] | (p[1] << 8) | (p[2] << 16); break;
  default: v = *reinterpret_cast<const Uint32*>(p); break;
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return v;
}

// The pixel of the display at (x, y), in the display's format.
inline uint32_t screen_pixel(int x, int y) { return pixel_of(screen, x, y); }

inline void fill(SDL_Surface* s, uint32_t rgb) {
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, (rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff));
}

// A font metrics file: 13-byte heading, the count, an 18-byte label, the characters, a 19-byte
// label, one number per glyph, an 18-byte label, and four numbers per glyph.
struct glyph_spec {
  unsigned char c;
  int x, y, w, h;
};

inline std::string metrics_text(const std::vector<glyph_spec>& glyphs, const std::string& count_text = "") {
  const std::string heading = "Font metrics\n";          // 13 bytes
  const std::string chars_label = "\nCharacters list:\n"; // 18 bytes
  const std::string numbers_label = "\nWidths of glyphs:\n"; // 19 bytes
  const std::string rects_label = "\nGlyph rectangles\n";  // 18 bytes
  EXPECT_EQ(heading.size(), 13u);
  EXPECT_EQ(chars_label.size(), 18u);
  EXPECT_EQ(numbers_label.size(), 19u);
  EXPECT_EQ(rects_label.size(), 18u);
  std::string t = heading + (count_text.empty() ? std::to_string(glyphs.size()) : count_text) + chars_label;
  for (const glyph_spec& g : glyphs) {
    t += static_cast<char>(g.c);
    t += ' ';
  }
  t += numbers_label;
  for (const glyph_spec& g : glyphs) t += std::to_string(g.w) + " ";
  t += rects_label;
  for (const glyph_spec& g : glyphs)
    t += std::to_string(g.x) + " " + std::to_string(g.y) + " " + std::to_string(g.w) + " " + std::to_string(g.h) + "\n";
  return t;
}

// The test font: three glyphs in two style rows 10 pixels apart, each glyph one plain colour.
//   'A' at (0, 0), 5 x 8: red, highlighted green
//   'B' at (10, 0), 7 x 8: blue, highlighted yellow
//   'M' at (20, 0), 15 x 8: magenta, highlighted cyan
// Every other character draws glyph 0 ('A'). Space is 5 pixels wide.
const uint32_t glyph_colours[3][2] = {{0xf80000, 0x00fc00}, {0x0000f8, 0xf8fc00}, {0xf800f8, 0x00fcf8}};
const uint32_t font_paper = 0x404040;
const std::vector<glyph_spec> test_glyphs = {{'A', 0, 0, 5, 8}, {'B', 10, 0, 7, 8}, {'M', 20, 0, 15, 8}};
const int test_space = 5, test_style_step = 10;

inline void save_test_font_picture(const std::string& path) {
  save_bmp24(path, 40, 20, [](int x, int y) -> uint32_t {
    const int row = y / 10;
    if (y % 10 >= 8) return font_paper;
    for (size_t g = 0; g < test_glyphs.size(); g++)
      if (x >= test_glyphs[g].x && x < test_glyphs[g].x + test_glyphs[g].w) return glyph_colours[g][row];
    return font_paper;
  });
}

// Writes the test font's picture and metrics into the folder and loads them into f.
template <class font_type>
inline void load_test_font(const scratch_dir& dir, font_type& f) {
  save_test_font_picture(dir.file("test.bmp"));
  write_file(dir.file("test.txt"), metrics_text(test_glyphs));
  ASSERT_EQ(f.Load(dir.path().c_str(), "test.bmp", 1, 0), 0);
  f.LoadMetrics(dir.path().c_str(), "test.txt", test_space, test_style_step);
}

} // namespace gfx_test
