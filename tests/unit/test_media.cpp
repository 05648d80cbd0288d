// The shipped media sets: every file present, pictures sized for their layout, sheets with their
// frames, colour-keyed pictures the way the sprite loader needs them, packs that decode, fonts.
#include <SDL/SDL.h>
#include <SDL/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "text/font.h"

namespace {

struct media_set {
  const char* name;
  const char* folder; // relative to the source tree
  int profile, s, w, h;
};

const media_set sets[] = {
    {"desktop", "media/", 4, 2, 800, 600},
    {"console", "media-sets/console/", 3, 1, 320, 240},
    {"portrait", "media-sets/portrait/", 1, 1, 240, 320},
    {"wide", "media-sets/wide/", 5, 1, 480, 272},
};

// Names the set in failure messages instead of dumping its bytes.
void PrintTo(const media_set& m, std::ostream* os) { *os << m.name; }

std::string dir_of(const media_set& m) { return std::string(KELVARO_SOURCE_DIR) + "/" + m.folder; }

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

struct surface_deleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using surface_ptr = std::unique_ptr<SDL_Surface, surface_deleter>;

surface_ptr load(const media_set& m, const std::string& name) {
  return surface_ptr(IMG_Load((dir_of(m) + name).c_str()));
}

std::string tile_sheet(int group) { return group == 1 ? "klocki.jpg" : "klocki" + std::to_string(group) + ".jpg"; }

std::vector<std::string> pictures_of_set() {
  std::vector<std::string> names = {"loading.jpg", "intro.jpg",    "gra.jpg",     "level.jpg",  "bad.jpg",
                                    "areyou.jpg",  "end1.jpg",     "end2.jpg",    "end3.jpg",   "end4.jpg",
                                    "ja.bmp",      "particle.bmp", "verdana12.bmp", "verdana10.bmp",
                                    "verdana7.bmp", "bravo80.bmp", "hint.bmp", "hintkey.bmp", "hintbar.bmp"};
  for (int g = 1; g <= 8; g++) {
    names.push_back(std::to_string(g) + ".jpg");
    names.push_back(tile_sheet(g));
  }
  return names;
}

class media : public ::testing::TestWithParam<media_set> {};

TEST_P(media, config_names_the_layout) {
  const media_set& m = GetParam();
  char want[64];
  std::snprintf(want, sizeof want, "%d %d %d %d", m.profile, m.s, m.w, m.h);
  EXPECT_EQ(want, read_file(dir_of(m) + "config.tll"));
  // The player's own files are written by the game; a shipped copy would override the defaults.
  // Asked of what the repository holds, not of the folder, where a player's run may have left
  // its own (when git is not there to ask, there is nothing to check).
  for (const char* name : {"opt.tll", "cont.tll"}) {
    const std::string ask = "git -C '" + std::string(KELVARO_SOURCE_DIR) + "' ls-files --error-unmatch '" +
                            m.folder + name + "' >/dev/null 2>&1";
    EXPECT_NE(std::system(ask.c_str()), 0) << m.folder << name << " is in the repository";
  }
}

TEST_P(media, pictures_fit_the_layout) {
  const media_set& m = GetParam();
  const int s = m.s;
  struct want {
    std::string name;
    int w, h;
  };
  std::vector<want> wants = {{"loading.jpg", m.w, m.h}, {"intro.jpg", m.w, m.h}, {"gra.jpg", m.w, m.h},
                             {"level.jpg", m.w, m.h},   {"bad.jpg", m.w, m.h},   {"areyou.jpg", m.w, m.h},
                             {"end1.jpg", m.w, m.h},    {"end2.jpg", 16 * s, m.h}};
  for (int g = 1; g <= 8; g++) wants.push_back({std::to_string(g) + ".jpg", 240 * s, 240 * s});
  for (const want& w : wants) {
    surface_ptr pic = load(m, w.name);
    ASSERT_TRUE(pic) << w.name << ": " << IMG_GetError();
    EXPECT_EQ(w.w, pic->w) << w.name;
    EXPECT_EQ(w.h, pic->h) << w.name;
  }
  // The two banners cover the top of the ending only, across the whole width.
  for (const char* banner : {"end3.jpg", "end4.jpg"}) {
    surface_ptr pic = load(m, banner);
    ASSERT_TRUE(pic) << banner;
    EXPECT_EQ(m.w, pic->w) << banner;
    EXPECT_LE(pic->h, m.h / 3) << banner;
  }
}

// Frames a sheet holds when cut the way ChooseBlit cuts it: columns = w / frame, row by row.
int frames_in(const SDL_Surface* pic, int frame) {
  if (pic->w % frame || pic->h % frame) return -1;
  return (pic->w / frame) * (pic->h / frame);
}

TEST_P(media, sheets_hold_their_frames) {
  const media_set& m = GetParam();
  const int cell = 24 * m.s;
  for (int g = 1; g <= 8; g++) {
    surface_ptr pic = load(m, tile_sheet(g));
    ASSERT_TRUE(pic) << tile_sheet(g);
    EXPECT_GE(frames_in(pic.get(), cell), 21) << tile_sheet(g);
  }
  surface_ptr marker = load(m, "ja.bmp");
  ASSERT_TRUE(marker);
  EXPECT_GE(frames_in(marker.get(), cell), 20);
  surface_ptr sparks = load(m, "particle.bmp");
  ASSERT_TRUE(sparks);
  EXPECT_GE(frames_in(sparks.get(), 5 * m.s), 6);
}

// The sprite loader keys on the palette index of the first pixel byte, and the display copy keys
// on that entry's colour: so the picture must be 8-bit, and no other used entry may share it.
void expect_keyed(const media_set& m, const std::string& name, int frame) {
  surface_ptr pic = load(m, name);
  ASSERT_TRUE(pic) << name;
  ASSERT_EQ(8, pic->format->BitsPerPixel) << name;
  ASSERT_TRUE(pic->format->palette) << name;
  const Uint8* px = static_cast<const Uint8*>(pic->pixels);
  const Uint8 key = px[0];
  const SDL_Color kc = pic->format->palette->colors[key];
  std::set<int> used;
  for (int y = 0; y < pic->h; y++)
    for (int x = 0; x < pic->w; x++) used.insert(px[y * pic->pitch + x]);
  for (int i : used) {
    if (i == key) continue;
    const SDL_Color c = pic->format->palette->colors[i];
    EXPECT_FALSE(c.r == kc.r && c.g == kc.g && c.b == kc.b) << name << ": entry " << i << " has the key colour";
  }
  // Every frame shows something and leaves something transparent.
  if (frame <= 0) return;
  for (int fy = 0; fy + frame <= pic->h; fy += frame)
    for (int fx = 0; fx + frame <= pic->w; fx += frame) {
      int keyed = 0, shown = 0;
      for (int y = fy; y < fy + frame; y++)
        for (int x = fx; x < fx + frame; x++) (px[y * pic->pitch + x] == key ? keyed : shown)++;
      EXPECT_GT(shown, 0) << name << " frame at " << fx << "," << fy;
      EXPECT_GT(keyed, 0) << name << " frame at " << fx << "," << fy;
    }
}

TEST_P(media, keyed_pictures_are_8_bit_with_the_key_top_left) {
  const media_set& m = GetParam();
  expect_keyed(m, "ja.bmp", 24 * m.s);
  expect_keyed(m, "particle.bmp", 5 * m.s);
  expect_keyed(m, "hint.bmp", 24 * m.s); // the four arrows, one cell each
  for (const char* f : {"hintkey.bmp", "hintbar.bmp"}) expect_keyed(m, f, 0);
  for (const char* f : {"verdana12.bmp", "verdana10.bmp", "verdana7.bmp", "bravo80.bmp"}) expect_keyed(m, f, 0);
}

struct pack_entry {
  std::string name;
  long offset, size;
};

// The index as the game reads it: words in triples until the word "end".
std::vector<pack_entry> read_index(const std::string& path) {
  std::istringstream in(read_file(path));
  std::vector<pack_entry> out;
  pack_entry e;
  while (in >> e.name && e.name != "end" && in >> e.offset >> e.size) out.push_back(e);
  return out;
}

TEST_P(media, every_picture_is_packed_and_decodes_from_the_pack) {
  const media_set& m = GetParam();
  const std::vector<pack_entry> index = read_index(dir_of(m) + "gfx.def");
  const std::string pak = read_file(dir_of(m) + "gfx.pak");
  ASSERT_FALSE(index.empty());
  std::set<std::string> names;
  for (const pack_entry& e : index) {
    names.insert(e.name);
    ASSERT_GE(e.offset, 0) << e.name;
    ASSERT_LE(e.offset + e.size, static_cast<long>(pak.size())) << e.name;
    SDL_RWops* rw = SDL_RWFromConstMem(pak.data() + e.offset, static_cast<int>(e.size));
    surface_ptr pic(IMG_Load_RW(rw, 1));
    ASSERT_TRUE(pic) << e.name << ": " << IMG_GetError();
    surface_ptr plain = load(m, e.name);
    ASSERT_TRUE(plain) << e.name;
    EXPECT_EQ(plain->w, pic->w) << e.name;
    EXPECT_EQ(plain->h, pic->h) << e.name;
  }
  // A name missing from the index would silently get the last entry's picture.
  for (const std::string& n : pictures_of_set()) EXPECT_TRUE(names.count(n)) << n << " is not in gfx.def";
}

struct font_use {
  const char* name;
  int space, step; // in units of scale, as the game loads them
  const char* chars;
};

const char printable[] =
    "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";

TEST_P(media, fonts_parse_and_cover_every_printed_character) {
  const media_set& m = GetParam();
  const font_use uses[] = {{"verdana12", 5, 19, printable},
                           {"verdana10", 4, 16, printable},
                           {"verdana7", 3, 11, printable},
                           {"bravo80", 5, 0, "0123456789"}};
  for (const font_use& u : uses) {
    surface_ptr pic = load(m, std::string(u.name) + ".bmp");
    ASSERT_TRUE(pic) << u.name;
    font f;
    f.LoadMetrics(dir_of(m).c_str(), (std::string(u.name) + ".txt").c_str(), u.space * m.s, u.step * m.s);
    ASSERT_GT(f.glyph_count, 0) << u.name;
    const int rows = u.step ? 2 : 1;
    std::set<int> glyphs;
    for (const char* c = u.chars; *c; c++) {
      const int g = f.glyph_index[static_cast<unsigned char>(*c)];
      ASSERT_LT(g, f.glyph_count) << u.name << " '" << *c << "'";
      glyphs.insert(g);
      const glyph_box& r = f.glyph_rect[g];
      EXPECT_GT(r.w, 0) << u.name << " '" << *c << "'";
      EXPECT_GE(r.x, 0) << u.name << " '" << *c << "'";
      EXPECT_GE(r.y, 0) << u.name << " '" << *c << "'";
      EXPECT_LE(r.x + r.w, pic->w) << u.name << " '" << *c << "'";
      EXPECT_LE(r.y + r.h + u.step * m.s * (rows - 1), pic->h) << u.name << " '" << *c << "'";
      if (u.step) {
        EXPECT_LE(r.h, u.step * m.s) << u.name << " '" << *c << "' is taller than a line";
      }
    }
    // Each character has its own glyph: none falls back to glyph 0.
    EXPECT_EQ(std::string(u.chars).size(), glyphs.size()) << u.name;
  }
}

TEST_P(media, option_labels_end_before_their_values) {
  const media_set& m = GetParam();
  font f10;
  f10.LoadMetrics(dir_of(m).c_str(), "verdana10.txt", 4 * m.s, 16 * m.s);
  // The options screen prints "<" 72*s right of the label column, and the third row's value at
  // 130*s (180*s on the 272-high screen, 168*s on the 600-high one, from a label column at 80*s).
  const int label_x = (m.h == 600 || m.h == 272 ? 80 : 36) * m.s;
  const int value_x = (m.h == 600 ? 168 : m.h == 272 ? 180 : 130) * m.s;
  EXPECT_LT(f10.TextWidth("Music Vol:"), 72 * m.s);
  EXPECT_LT(f10.TextWidth("Sfx Vol:"), 72 * m.s);
  EXPECT_LT(label_x + f10.TextWidth(m.h == 600 ? "FullScreen:" : "Fade effects"), value_x);
}

INSTANTIATE_TEST_SUITE_P(sets, media, ::testing::ValuesIn(sets),
                         [](const ::testing::TestParamInfo<media_set>& p) { return std::string(p.param.name); });

} // namespace
