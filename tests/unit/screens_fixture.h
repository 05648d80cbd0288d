// A small media folder for the screen tests: plain pictures of known colours, fonts whose
// glyphs are solid blocks (white in the normal row, yellow in the highlighted row), a long click
// sample and a short tracker module, plus helpers to find printed lines and read the screen.
#pragma once
#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "core/globals.h"
#include "core/input.h"
#include "core/settings.h"
#include "driver.h"
#include "gfx/display.h"
#include "gfx/fade.h"
#include "gfx/sprite.h"
#include "text/font.h"

namespace screens_fixture {

const uint32_t title_colour = 0x203050;   // intro.jpg
const uint32_t loading_colour = 0x505050; // loading.jpg
const uint32_t glyph_normal = 0xffffff;
const uint32_t glyph_highlight = 0xffff00;
const uint32_t end_colours[4] = {0x800000, 0x008000, 0x000080, 0x808000};

inline std::string read_file(const std::string& path) {
  std::string bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return bytes;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  std::fclose(f);
  return bytes;
}

// A 24-bit picture filled with one colour, saved as BMP under the game's file name (the decoder
// goes by content, not by extension).
inline void write_plain_picture(const kelvaro_test::game_folder& folder, const std::string& name,
                                int w, int h, uint32_t rgb) {
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xff0000, 0x00ff00, 0x0000ff, 0);
  SDL_FillRect(s, nullptr, rgb);
  std::string path = folder.media() + name;
  SDL_SaveBMP(s, path.c_str());
  SDL_FreeSurface(s);
}

// A font picture (8-bit, index 0 the transparent key in the top-left pixel) with the printable
// ASCII characters as solid blocks, and its metrics file in the game's format.
inline void write_font(const kelvaro_test::game_folder& folder, const std::string& base,
                       int glyph_w, int glyph_h, int style_step) {
  const int first = 33, last = 126, n = last - first + 1;
  const int pic_w = 1 + n * (glyph_w + 1);
  const int pic_h = 1 + 2 * style_step + glyph_h;
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, pic_w, pic_h, 8, 0, 0, 0, 0);
  SDL_Color colours[3] = {{255, 0, 255, 0}, {255, 255, 255, 0}, {255, 255, 0, 0}};
  SDL_SetColors(s, colours, 0, 3);
  SDL_FillRect(s, nullptr, 0);
  for (int i = 0; i < n; i++) {
    for (int row = 0; row < 2; row++) {
      SDL_Rect r;
      r.x = static_cast<Sint16>(1 + i * (glyph_w + 1));
      r.y = static_cast<Sint16>(1 + row * style_step);
      r.w = static_cast<Uint16>(glyph_w);
      r.h = static_cast<Uint16>(glyph_h);
      SDL_FillRect(s, &r, static_cast<Uint32>(1 + row));
    }
  }
  std::string pic = folder.media() + base + ".bmp";
  SDL_SaveBMP(s, pic.c_str());
  SDL_FreeSurface(s);

  std::string m = "Kelvaro font\n";                 // 13 bytes of heading
  m += std::to_string(n) + "\ncharacters list:\n"; // 18 bytes after the count
  for (int i = 0; i < n; i++) {
    m += static_cast<char>(first + i);
    m += '\n';
  }
  m += "glyph numbers here\n"; // 19 bytes
  for (int i = 0; i < n; i++) m += std::to_string(i) + "\n";
  m += "rectangles follow\n"; // 18 bytes
  for (int i = 0; i < n; i++)
    m += std::to_string(1 + i * (glyph_w + 1)) + " 1 " + std::to_string(glyph_w) + " " +
         std::to_string(glyph_h) + "\n";
  folder.write(base + ".txt", m);
}

// A 16-bit mono WAV of silence, long enough to still be playing when a test looks.
inline std::string wav_bytes(int seconds) {
  const int rate = 22050;
  const uint32_t data = static_cast<uint32_t>(rate * 2 * seconds);
  std::string b = "RIFF";
  auto u32 = [&b](uint32_t v) { for (int i = 0; i < 4; i++) b += static_cast<char>((v >> (8 * i)) & 0xff); };
  auto u16 = [&b](uint32_t v) { for (int i = 0; i < 2; i++) b += static_cast<char>((v >> (8 * i)) & 0xff); };
  u32(36 + data);
  b += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  b += "data";
  u32(data);
  b.append(data, '\0');
  return b;
}

// A four-channel module with one empty pattern that loops.
inline std::string mod_bytes() {
  std::string b(20, '\0');
  b.replace(0, 7, "fixture");
  for (int i = 0; i < 31; i++) {
    std::string sample(30, '\0');
    b += sample;
  }
  b += static_cast<char>(1);   // song length
  b += static_cast<char>(127); // restart byte
  b += std::string(128, '\0'); // order table: pattern 0
  b += "M.K.";
  b += std::string(1024, '\0'); // one pattern of 64 rows, 4 channels
  return b;
}

struct layout {
  int profile, scale, width, height;
};

// Builds the whole media folder for a layout; fades_off writes opt.tll, level > 1 cont.tll.
inline void build_media(const kelvaro_test::game_folder& folder, layout l, int fades_off_value = 0,
                        int level = 0) {
  const int s = l.scale;
  folder.write("config.tll", std::to_string(l.profile) + " " + std::to_string(s) + " " +
                                 std::to_string(l.width) + " " + std::to_string(l.height));
  folder.write("gfx.def", "end\n");
  if (fades_off_value) folder.write("opt.tll", "5 8 0 1 1");
  if (level > 0) folder.write("cont.tll", std::to_string(level));
  write_plain_picture(folder, "loading.jpg", l.width, l.height, loading_colour);
  write_plain_picture(folder, "intro.jpg", l.width, l.height, title_colour);
  const char* others[] = {"gra.jpg", "areyou.jpg", "bad.jpg", "level.jpg", "klocki.jpg"};
  for (const char* o : others) write_plain_picture(folder, o, 96 * s, 96 * s, 0x101010);
  write_plain_picture(folder, "ja.bmp", 24 * s, 24 * s, 0x00ffff);
  write_plain_picture(folder, "particle.bmp", 5 * s, 5 * s, 0xffffff);
  write_plain_picture(folder, "bravo80.bmp", 8, 8, 0);
  write_plain_picture(folder, "end1.jpg", l.width, l.height, end_colours[0]);
  write_plain_picture(folder, "end2.jpg", 64 * s, l.height / 2, end_colours[1]);
  write_plain_picture(folder, "end3.jpg", 100 * s, 40 * s, end_colours[2]);
  write_plain_picture(folder, "end4.jpg", 100 * s, 80 * s, end_colours[3]);
  write_font(folder, "verdana12", 6 * s, 12 * s, 19 * s);
  write_font(folder, "verdana10", 5 * s, 10 * s, 16 * s);
  write_font(folder, "verdana7", 3 * s, 7 * s, 11 * s);
  folder.write("bravo80.txt", "");
  const char* sounds[] = {"zo_1.wav", "zo_2.wav", "level.wav", "level_n.wav", "maybe.wav",
                          "zo_end.wav"};
  for (const char* snd : sounds) folder.write(snd, wav_bytes(snd == std::string("zo_1.wav") ? 30 : 1));
  const char* tracks[] = {"intro.mod", "zo_gra.mod", "zo_gra2.mod", "zo_gra3.mod", "zo_gra4.mod",
                          "zo_gra5.mod"};
  for (const char* t : tracks) folder.write(t, mod_bytes());
  std::string levels;
  for (int i = 0; i < 80; i++) {
    std::string lv(100, static_cast<char>(0));
    lv[0] = 14;  // start
    lv[1] = 15;  // goal next to it
    levels += lv;
  }
  folder.write("level.txt", levels);
}

// One pixel of any surface in its own format (0 outside it).
inline Uint32 surface_raw(SDL_Surface* s, int x, int y) {
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
  SDL_LockSurface(s);
  const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  Uint32 v = 0;
  switch (s->format->BytesPerPixel) {
  case 1: v = *p; break;
  case 2: v = *reinterpret_cast<const Uint16*>(p); break;
  case 3: v = p[0] | (p[1] << 8) | (p[2] << 16); break;
  default: v = *reinterpret_cast<const Uint32*>(p); break;
  }
  SDL_UnlockSurface(s);
  return v;
}

// One pixel of any surface as 0xRRGGBB (0 outside it).
inline uint32_t surface_rgb(SDL_Surface* s, int x, int y) {
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
  const Uint32 v = surface_raw(s, x, y);
  Uint8 r, g, b;
  SDL_GetRGB(v, s->format, &r, &g, &b);
  return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b;
}

// The rectangle of a line as the font would print it from (x, y).
struct line_box {
  int x, y, w, h;
  int cx() const { return x + w / 2; }
  int cy() const { return y + h / 2; }
};

inline line_box measure(font& f, const char* text, float x, float y) {
  f.x = x;
  f.y = y;
  int w = f.TextWidth(text);
  return line_box{static_cast<int>(x), static_cast<int>(y), w, f.style_step};
}

// The click of the menus plays "zo_1.wav" (thirty seconds long) on channel 1; a test silences the
// channel, acts, and asks whether it sounds again.
inline void silence_click() { Mix_HaltChannel(1); }
inline bool click_heard() { return Mix_Playing(1) != 0; }

// Whether the first glyph of a text printed at (x, y) in the given style shows on the screen
// pixel for pixel as the font's picture holds it (the transparent pixels aside).
inline bool glyph_shown(const kelvaro_test::game_driver& d, font& f, const char* text, int x, int y,
                        int style) {
  const unsigned char c = static_cast<unsigned char>(text[0]);
  const glyph_box& r = f.glyph_rect[f.glyph_index[c]];
  SDL_Surface* s = f.surface;
  if (!s) return false;
  const bool keyed = (s->flags & SDL_SRCCOLORKEY) != 0;
  int checked = 0;
  for (int gy = 0; gy < r.h; gy++)
    for (int gx = 0; gx < r.w; gx++) {
      const int sx = r.x + gx, sy = r.y + gy + style * f.style_step;
      if (keyed && surface_raw(s, sx, sy) == s->format->colorkey) continue;
      if (surface_rgb(s, sx, sy) != d.pixel(x + gx, y + gy)) return false;
      checked++;
    }
  return checked > 0;
}

// Where the tests leave their pictures of the screens (docs/screens/ when regenerating them).
inline std::string screens_dir() {
  const char* d = std::getenv("KELVARO_SCREENS_DIR");
  std::string dir = d ? d : std::string(KELVARO_BINARY_DIR) + "/screens";
  std::string cmd = "mkdir -p '" + dir + "'";
  if (std::system(cmd.c_str()) != 0) return "./";
  return dir + "/";
}

} // namespace screens_fixture

namespace screens_fixture {

// A game on one of the shipped media sets, with fades off so that each screen is whole at once.
struct shipped_game {
  kelvaro_test::game_folder folder;
  kelvaro_test::game_driver driver;
  int start_result = -1;
  explicit shipped_game(const std::string& set, int level = 0)
      : folder(kelvaro_test::media_set(set)) {
    folder.write("opt.tll", "5 8 0 1 1");
    if (level > 0) folder.write("cont.tll", std::to_string(level));
    start_result = driver.start(folder.path());
  }
  void press(int sym) {
    driver.key_press(sym, 1);
    driver.step(2);
  }
  // From the live menu: walks the highlight down to item k and takes it.
  void choose(int item) {
    driver.step();
    for (int i = 0; i < item; i++) press(SDLK_DOWN);
    press(SDLK_RETURN);
    driver.step();
  }
  void save(const std::string& set, const std::string& name) {
    driver.save_png(screens_dir() + set + "-" + name + ".png");
  }
};

// The shipped sets the screens are checked on, where they have landed.
inline std::vector<std::string> shipped_sets() {
  std::vector<std::string> sets;
  for (const char* name : {"console", "desktop"}) {
    std::string probe = kelvaro_test::media_set(name) + "/verdana12.txt";
    if (FILE* f = std::fopen(probe.c_str(), "rb")) {
      std::fclose(f);
      sets.push_back(name);
    }
  }
  return sets;
}

// A game started on a fixture media folder.
struct running_game {
  kelvaro_test::game_folder folder;
  kelvaro_test::game_driver driver;
  int start_result = -1;

  explicit running_game(layout l, int fades_off_value = 0, int level = 0) {
    build_media(folder, l, fades_off_value, level);
    start_result = driver.start(folder.path());
  }
  // One press and release: the screen acts in the first frame, the release ends the hold.
  void press(int sym) {
    driver.key_press(sym, 1);
    driver.step(2);
  }
  void tap(int x, int y) {
    driver.tap(x, y, 1);
    driver.step(2);
  }
  bool run_to_phase(const char* name, int max_frames = 200) {
    return driver.run_until([name] { return phase == name; }, max_frames);
  }
  // The fixture colour that a screen pixel shows (the display may hold fewer bits per colour),
  // or the pixel's own value when it is none of them.
  uint32_t colour_at(int x, int y) const {
    const uint32_t known[] = {title_colour,   loading_colour, glyph_normal,   glyph_highlight,
                              end_colours[0], end_colours[1], end_colours[2], end_colours[3],
                              0x000000};
    const uint32_t p = driver.pixel(x, y);
    for (uint32_t k : known) {
      bool near = true;
      for (int shift = 0; shift < 24; shift += 8) {
        int d = static_cast<int>((p >> shift) & 0xff) - static_cast<int>((k >> shift) & 0xff);
        if (d < -12 || d > 12) near = false;
      }
      if (near) return k;
    }
    return p;
  }
  // The colour in the middle of the first glyph of a line printed at (x, y).
  uint32_t first_glyph(int x, int y) const { return colour_at(x + 1, y + 3 * scale); }
};

const layout console{3, 1, 320, 240};
const layout desktop{4, 2, 800, 600};
const layout wide{1, 1, 480, 272};
const layout portrait{2, 1, 240, 320};
const layout small{5, 1, 176, 220};

} // namespace screens_fixture
