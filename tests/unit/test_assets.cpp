// Asset loading: every picture and font into its global object from plain files when the pack
// is empty, the loading picture left on the display, sheet frame sizes, and a missing picture.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/settings.h"
#include "app/assets.h"
#include "gfx/display.h"
#include "gfx/pack.h"
#include "gfx/sprite.h"
#include "text/font.h"
#include "driver.h"
#include "gfx_fixtures.h"

using gfx_test::display_value;
using gfx_test::screen_pixel;

namespace {

struct picture_file {
  const char* name;
  sprite* target;
  int width; // every picture has its own width, so that each can be recognised
};

const uint32_t loading_colour = 0x00fc00;

std::vector<picture_file> pictures() {
  return {
      {"intro.jpg", &pic_title, 101},  {"ja.bmp", &pic_marker, 72},     {"particle.bmp", &pic_particle, 25},
      {"gra.jpg", &pic_game, 103},     {"areyou.jpg", &pic_areyou, 104}, {"bad.jpg", &pic_bad, 105},
      {"level.jpg", &pic_level, 106},  {"klocki.jpg", &pic_cells, 120},  {"end1.jpg", &pic_end[0], 107},
      {"end2.jpg", &pic_end[1], 108},  {"end3.jpg", &pic_end[2], 109},   {"end4.jpg", &pic_end[3], 110},
  };
}

struct font_file {
  const char* picture;
  const char* metrics;
  font* target;
  int glyphs; // each metrics file lists its own number of glyphs
  int space_width, style_step; // at scale 1
};

std::vector<font_file> fonts() {
  return {
      {"verdana12.bmp", "verdana12.txt", &font12, 1, 5, 19},
      {"verdana7.bmp", "verdana7.txt", &font7, 2, 3, 11},
      {"verdana10.bmp", "verdana10.txt", &font10, 3, 4, 16},
      {"bravo80.bmp", "bravo80.txt", &font80, 4, 5, 0},
  };
}

class AssetsTest : public ::testing::Test {
protected:
  gfx_test::scratch_dir dir;

  void SetUp() override {
    gfx_test::open_test_display();
    std::snprintf(data_dir, sizeof data_dir, "%s", dir.path().c_str());
    scale = 1;
    gfx_test::write_file(dir.file("gfx.def"), "end\n");
    gfx_test::save_plain_bmp(dir.file("loading.jpg"), 320, 240, loading_colour);
    for (const picture_file& p : pictures()) {
      if (std::string(p.name) == "ja.bmp")
        gfx_test::save_bmp8(dir.file(p.name), p.width, 24, {0xf800f8, 0xffffff}, [](int x, int y) { return (x + y) % 2; });
      else
        gfx_test::save_plain_bmp(dir.file(p.name), p.width, 30, 0x0000f8);
    }
    for (const font_file& f : fonts()) {
      gfx_test::save_test_font_picture(dir.file(f.picture));
      std::vector<gfx_test::glyph_spec> glyphs(gfx_test::test_glyphs.begin(), gfx_test::test_glyphs.end());
      while (static_cast<int>(glyphs.size()) < f.glyphs) glyphs.push_back({static_cast<unsigned char>('a' + glyphs.size()), 0, 0, 2, 8});
      glyphs.resize(static_cast<size_t>(f.glyphs));
      gfx_test::write_file(dir.file(f.metrics), gfx_test::metrics_text(glyphs));
    }
  }
};

int count_of(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
  return n;
}

TEST_F(AssetsTest, EmptyPackReadsEveryPictureFromItsPlainFile) {
  gfx_test::fill(screen, 0x000000);
  std::remove(dir.file("particle.bmp").c_str());
  ::testing::internal::CaptureStderr();
  load_assets();
  const std::string err = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(pack.count, 0);
  // The missing sheet is reported once; every other picture and font loaded.
  EXPECT_EQ(count_of(err, "Couldn't load particle.bmp: "), 1) << err;
  for (const picture_file& p : pictures()) {
    SCOPED_TRACE(p.name);
    if (p.target == &pic_particle) {
      EXPECT_EQ(p.target->surface, nullptr);
      continue;
    }
    EXPECT_EQ(count_of(err, p.name), 0) << err;
    ASSERT_NE(p.target->surface, nullptr);
    EXPECT_EQ(p.target->w, p.width);
  }
  for (const font_file& f : fonts()) {
    SCOPED_TRACE(f.picture);
    EXPECT_EQ(count_of(err, f.picture) + count_of(err, f.metrics), 0) << err;
    EXPECT_NE(f.target->surface, nullptr);
    EXPECT_EQ(f.target->glyph_count, f.glyphs);
    EXPECT_EQ(f.target->space_width, f.space_width);
    EXPECT_EQ(f.target->style_step, f.style_step);
  }
  // The loading picture stays on the display; pic_title now holds the menu backdrop.
  EXPECT_EQ(screen_pixel(160, 120), display_value(loading_colour));
  EXPECT_EQ(screen_pixel(319, 239), display_value(loading_colour));
  EXPECT_EQ(pic_title.w, 101);
  // Sheets get their frame size, also the one whose picture is missing.
  EXPECT_EQ(pic_cells.frame_w, 24.0f);
  EXPECT_EQ(pic_cells.frame_h, 24.0f);
  EXPECT_EQ(pic_marker.frame_w, 24.0f);
  EXPECT_EQ(pic_particle.frame_w, 5.0f);
  EXPECT_EQ(pic_particle.frame_h, 5.0f);
  // Colour keys where they are asked for and the picture has a palette.
  EXPECT_TRUE(pic_marker.surface->flags & SDL_SRCCOLORKEY);
  EXPECT_FALSE(pic_game.surface->flags & SDL_SRCCOLORKEY);
  EXPECT_TRUE(font12.surface != nullptr);
}

TEST_F(AssetsTest, ReloadingGraphicsFollowsTheScale) {
  pack.LoadIndex(data_dir, "gfx.pak", "gfx.def");
  scale = 2;
  load_graphics();
  EXPECT_EQ(pic_cells.frame_w, 48.0f);
  EXPECT_EQ(pic_marker.frame_h, 48.0f);
  EXPECT_EQ(pic_particle.frame_w, 10.0f);
  EXPECT_EQ(font12.space_width, 10);
  EXPECT_EQ(font12.style_step, 38);
  EXPECT_EQ(font80.style_step, 0);
  EXPECT_EQ(pic_particle.w, 25);
  scale = 1;
}

TEST_F(AssetsTest, PicturesComeOutOfThePackWhenItHasEntries) {
  // Three names in the index, all over the same bytes: those pictures come out of the pack, even
  // though the plain files are there too; every other picture is one line naming it.
  gfx_test::save_plain_bmp(dir.file("packed.bmp"), 77, 7, 0xf80000);
  const std::string bytes = gfx_test::read_file(dir.file("packed.bmp"));
  const std::string size = std::to_string(bytes.size());
  gfx_test::write_file(dir.file("gfx.pak"), bytes);
  gfx_test::write_file(dir.file("gfx.def"), "intro.jpg 0 " + size + "\nend4.jpg 0 " + size + "\nverdana7.bmp 0 " +
                                                size + "\nend\n");
  pack.LoadIndex(data_dir, "gfx.pak", "gfx.def");
  kelvaro_test::stderr_capture capture;
  load_graphics();
  const std::string err = capture.text();
  EXPECT_EQ(pic_title.w, 77);
  EXPECT_EQ(pic_end[3].w, 77);
  EXPECT_EQ(font7.w, 77);
  EXPECT_NE(err.find("Couldn't load gra.jpg: not in the resource pack's index\n"), std::string::npos) << err;
  EXPECT_EQ(err.find("intro.jpg"), std::string::npos) << err;
  EXPECT_EQ(font7.glyph_count, 2); // metrics are plain files all the same
  EXPECT_EQ(pic_cells.frame_w, 24.0f);
  pack.count = 0;
}

} // namespace
