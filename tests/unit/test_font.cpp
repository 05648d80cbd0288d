// Bitmap fonts: the metrics file read byte for byte, widths, the four alignments with exact
// justification, style rows, the hit test, and metrics files that are missing or malformed.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <string>
#include <vector>

#include "gfx/display.h"
#include "gfx/pack.h"
#include "text/font.h"
#include "gfx_fixtures.h"

using gfx_test::display_value;
using gfx_test::glyph_colours;
using gfx_test::glyph_spec;
using gfx_test::metrics_text;
using gfx_test::scratch_dir;
using gfx_test::screen_pixel;
using gfx_test::write_file;

namespace {

const uint32_t paper = 0x000000;

class FontTest : public ::testing::Test {
protected:
  scratch_dir dir;
  font f;

  void SetUp() override {
    gfx_test::open_test_display();
    pack.count = 0;
    gfx_test::fill(screen, paper);
    gfx_test::load_test_font(dir, f);
  }

  // Reads a metrics text into a fresh font and returns it.
  void load_metrics(font& g, const std::string& text) {
    write_file(dir.file("m.txt"), text);
    g.LoadMetrics(dir.path().c_str(), "m.txt", 4, 12);
  }

  // The columns of row y where a glyph of the given colour starts (its left neighbour differs).
  static std::vector<int> starts_of(uint32_t rgb, int y) {
    std::vector<int> starts;
    const uint32_t value = display_value(rgb);
    for (int x = 0; x < screen_width(); x++)
      if (screen_pixel(x, y) == value && (x == 0 || screen_pixel(x - 1, y) != value)) starts.push_back(x);
    return starts;
  }
};

TEST_F(FontTest, MetricsGiveEachCharacterItsGlyph) {
  EXPECT_EQ(f.glyph_count, 3);
  EXPECT_EQ(f.glyph_index[static_cast<unsigned char>('A')], 0);
  EXPECT_EQ(f.glyph_index[static_cast<unsigned char>('B')], 1);
  EXPECT_EQ(f.glyph_index[static_cast<unsigned char>('M')], 2);
  EXPECT_EQ(f.glyph_rect[2].x, 20);
  EXPECT_EQ(f.glyph_rect[2].w, 15);
  EXPECT_EQ(f.glyph_rect[2].h, 8);
  EXPECT_EQ(f.space_width, 5);
  EXPECT_EQ(f.style_step, 10);
}

TEST_F(FontTest, WidthCountsTheGapAfterEveryGlyph) {
  struct width_case {
    const char* text;
    int width;
  };
  const width_case cases[] = {
      {"", 0}, {"A", 6}, {"AB", 14}, {"A B", 19}, {"  ", 10}, {"zz", 12} /* unlisted: glyph 0 */,
  };
  f.x = 3.5f;
  f.y = 7;
  for (const width_case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(f.TextWidth(c.text), c.width);
    EXPECT_EQ(f.last_width, static_cast<float>(c.width));
    EXPECT_EQ(f.last_x, 3.5f);
    EXPECT_EQ(f.last_y, 7.0f);
  }
}

TEST_F(FontTest, EmptyTextCentresAtHalfTheScreenAndCannotBeHit) {
  f.x = 17;
  f.y = 40;
  f.Print("", ALIGN_CENTER, 0, 0);
  EXPECT_EQ(f.x, 160.0f);
  EXPECT_EQ(f.last_width, 0.0f);
  for (int px : {159, 160, 161})
    for (int py : {40, 41, 45}) EXPECT_FALSE(f.Contains(px, py));
}

TEST_F(FontTest, AlignmentStartPositions) {
  struct align_case {
    const char* text;
    int mode, a, b;
    float start;
  };
  const align_case cases[] = {
      {"AB", ALIGN_CENTER, 0, 0, 153},   // (320 - 14) / 2
      {"AB", ALIGN_CENTER, 10, 31, 13},  // 10 + (31 - 10 - 14) / 2
      {"AB", ALIGN_CENTER, 10, 19, 8},   // 10 + (-5) / 2, halved toward zero
      {"AB", ALIGN_CENTER, 0, 40, 13},   // one bound given: the other is 0
      {"AB", ALIGN_RIGHT, 10, 300, 286}, // ends at 300, a plays no part
      {"AB", ALIGN_RIGHT, 0, 0, 306},
      {"AB", ALIGN_LEFT, 50, 60, 21.75f},
      {"AB", 7, 50, 60, 21.75f}, // any other mode is left alignment
      {"AB", ALIGN_JUSTIFY, 40, 0, 40},
      {"AB", ALIGN_JUSTIFY, 0, 100, 21.75f},
  };
  for (const align_case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " a " << c.a << " b " << c.b);
    f.x = 21.75f;
    f.Print(c.text, c.mode, c.a, c.b);
    EXPECT_EQ(f.x, c.start);
    EXPECT_EQ(f.last_x, c.start);
    EXPECT_EQ(f.last_width, 14.0f);
  }
}

TEST_F(FontTest, RightAlignedTextEndsAtTheBound) {
  f.y = 50;
  f.Print("AB", ALIGN_RIGHT, 10, 300);
  EXPECT_EQ(screen_pixel(292, 50), display_value(glyph_colours[1][0]));
  EXPECT_EQ(screen_pixel(298, 50), display_value(glyph_colours[1][0]));
  EXPECT_EQ(screen_pixel(299, 50), display_value(paper)); // the gap after the last glyph
  EXPECT_EQ(starts_of(glyph_colours[0][0], 50), std::vector<int>{286});
}

TEST_F(FontTest, JustificationSpreadsTheLeftOverPixelsOverTheSpaces) {
  // Natural width 100 (five M of 16, four spaces of 5) into 110: 2.5 extra per space.
  f.y = 30;
  f.Print("M M M M M", ALIGN_JUSTIFY, 10, 120);
  EXPECT_EQ(starts_of(glyph_colours[2][0], 30), (std::vector<int>{10, 33, 57, 80, 104})); // 2, 3, 2, 3
  EXPECT_EQ(f.last_width, 110.0f);
  EXPECT_EQ(f.x + f.last_width, 120.0f);
  EXPECT_EQ(f.x, 10.0f);

  // Exactly 1.6 times the natural width is still stretched: 60 extra, 15 per space.
  gfx_test::fill(screen, paper);
  f.Print("M M M M M", ALIGN_JUSTIFY, 10, 170);
  EXPECT_EQ(starts_of(glyph_colours[2][0], 30), (std::vector<int>{10, 46, 82, 118, 154}));

  // Shorter than 1 / 1.6 of the room: left as it is, at a.
  gfx_test::fill(screen, paper);
  f.Print("M M", ALIGN_JUSTIFY, 10, 120);
  EXPECT_EQ(starts_of(glyph_colours[2][0], 30), (std::vector<int>{10, 31}));
  EXPECT_EQ(f.last_width, 37.0f);

  // A full line without spaces has nothing to stretch.
  gfx_test::fill(screen, paper);
  f.Print("MMM", ALIGN_JUSTIFY, 10, 60);
  EXPECT_EQ(f.last_width, 48.0f);
}

TEST_F(FontTest, StyleRowsComeFromStyleStepLower) {
  f.x = 0;
  f.y = 0;
  f.style = 1;
  f.Print("AB", ALIGN_LEFT, 0, 0);
  EXPECT_EQ(screen_pixel(0, 0), display_value(glyph_colours[0][1]));
  EXPECT_EQ(screen_pixel(6, 7), display_value(glyph_colours[1][1]));
  f.style = 0;
  f.Print("AB", ALIGN_LEFT, 0, 0);
  EXPECT_EQ(screen_pixel(0, 0), display_value(glyph_colours[0][0]));
  EXPECT_EQ(screen_pixel(6, 7), display_value(glyph_colours[1][0]));
  // With a step of 0 both rows are the same.
  f.style_step = 0;
  f.style = 1;
  f.Print("A", ALIGN_LEFT, 0, 0);
  EXPECT_EQ(screen_pixel(0, 0), display_value(glyph_colours[0][0]));
}

TEST_F(FontTest, PrintLeavesYAndDrawsAtTruncatedPositions) {
  f.x = 40.9f;
  f.y = 12.6f;
  f.Print("A", ALIGN_LEFT, 0, 0);
  EXPECT_EQ(f.y, 12.6f);
  EXPECT_EQ(screen_pixel(39, 12), display_value(paper));
  EXPECT_EQ(screen_pixel(40, 12), display_value(glyph_colours[0][0]));
  EXPECT_EQ(screen_pixel(44, 19), display_value(glyph_colours[0][0]));
  EXPECT_EQ(screen_pixel(45, 12), display_value(paper));
}

TEST_F(FontTest, ContainsIsStrictlyInsideTheLastLine) {
  f.x = 10;
  f.y = 20;
  f.Print("AB", ALIGN_LEFT, 0, 0); // 14 wide, 10 high
  struct point_case {
    int x, y;
    bool inside;
  };
  const point_case cases[] = {
      {10, 25, false}, {11, 25, true}, {24, 25, false}, {23, 25, true},
      {15, 20, false}, {15, 21, true}, {15, 30, false}, {15, 29, true},
  };
  for (const point_case& c : cases) EXPECT_EQ(f.Contains(c.x, c.y), c.inside) << c.x << ", " << c.y;
}

TEST_F(FontTest, CharacterListedTwiceMapsToItsLaterGlyph) {
  font g;
  load_metrics(g, metrics_text({{'A', 0, 0, 5, 8}, {'B', 10, 0, 7, 8}, {'A', 20, 0, 15, 8}}));
  EXPECT_EQ(g.glyph_index[static_cast<unsigned char>('A')], 2);
  EXPECT_EQ(g.TextWidth("A"), 16);
}

TEST_F(FontTest, AnyByteCanBeListedIncludingSeparators) {
  font g;
  load_metrics(g, metrics_text({{' ', 0, 0, 3, 8}, {'\n', 1, 0, 4, 8}, {0xe9, 2, 0, 9, 8}}));
  EXPECT_EQ(g.glyph_count, 3);
  EXPECT_EQ(g.glyph_index[0xe9], 2);
  EXPECT_EQ(g.glyph_rect[2].w, 9);
  EXPECT_EQ(g.TextWidth(" "), 4); // a space is always space_width wide
}

TEST_F(FontTest, MissingMetricsLeaveTheFontWithoutGlyphs) {
  ::testing::internal::CaptureStderr();
  f.LoadMetrics(dir.path().c_str(), "nosuch.txt", 7, 9);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Couldn't load nosuch.txt\n");
  EXPECT_EQ(f.glyph_count, 0);
  EXPECT_EQ(f.space_width, 7);
  EXPECT_EQ(f.style_step, 9);
  EXPECT_EQ(f.TextWidth("AB"), 2); // every character draws the empty rectangle
  f.Print("MA", ALIGN_LEFT, 0, 0);

  const std::string long_name(300, 'm');
  ::testing::internal::CaptureStderr();
  f.LoadMetrics(dir.path().c_str(), long_name.c_str(), 7, 9);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Couldn't load " + long_name + ": path too long\n");
  EXPECT_EQ(f.glyph_count, 0);
}

TEST_F(FontTest, MalformedCountsLeaveNoGlyphs) {
  const std::string good = metrics_text({{'A', 1, 2, 3, 4}});
  for (const char* count : {"-4", "abc", "99999999999"}) {
    SCOPED_TRACE(count);
    font g;
    load_metrics(g, metrics_text({{'A', 1, 2, 3, 4}}, count));
    EXPECT_EQ(g.glyph_count, 0);
    EXPECT_EQ(g.glyph_rect[0].w, 0); // nothing after the count was read
  }
  font empty_file;
  load_metrics(empty_file, "");
  EXPECT_EQ(empty_file.glyph_count, 0);
  font heading_only;
  load_metrics(heading_only, good.substr(0, 10));
  EXPECT_EQ(heading_only.glyph_count, 0);
}

TEST_F(FontTest, MoreThan255GlyphsAreCutAndTheRestStaysInStep) {
  std::vector<glyph_spec> many;
  for (int i = 0; i < 300; i++) many.push_back({static_cast<unsigned char>(i % 256), i, 0, i % 7 + 1, 8});
  font g;
  load_metrics(g, metrics_text(many));
  EXPECT_EQ(g.glyph_count, 255);
  for (int c = 0; c < 256; c++) EXPECT_LT(g.glyph_index[c], 255) << c;
  EXPECT_EQ(g.glyph_index[10], 10);
  EXPECT_EQ(g.glyph_index[254], 254);
  EXPECT_EQ(g.glyph_rect[0].x, 0);
  EXPECT_EQ(g.glyph_rect[254].x, 254); // the rectangle section was still found
  EXPECT_EQ(g.glyph_rect[254].w, 254 % 7 + 1);
}

TEST_F(FontTest, ShortFileStopsCleanly) {
  const std::string full = metrics_text({{'A', 1, 2, 3, 4}, {'B', 5, 6, 7, 8}, {'C', 9, 10, 11, 12}});
  // Cut inside the second rectangle: what was read is kept, the rest stays empty.
  const size_t cut = full.find("5 6") + 2;
  font g;
  load_metrics(g, full.substr(0, cut));
  EXPECT_EQ(g.glyph_count, 3);
  EXPECT_EQ(g.glyph_index[static_cast<unsigned char>('C')], 2);
  EXPECT_EQ(g.glyph_rect[0].h, 4);
  EXPECT_EQ(g.glyph_rect[1].x, 5);
  EXPECT_EQ(g.glyph_rect[1].w, 0);
  EXPECT_EQ(g.glyph_rect[2].x, 0);
  // Cut inside the character list.
  font h;
  load_metrics(h, full.substr(0, full.find("B ")));
  EXPECT_EQ(h.glyph_index[static_cast<unsigned char>('A')], 0);
  EXPECT_EQ(h.glyph_rect[0].w, 0);
}

TEST_F(FontTest, GlyphNumberWithoutRectangleDrawsNothing) {
  f.glyph_index[static_cast<unsigned char>('Z')] = 255; // the tables hold glyphs 0 .. 254
  EXPECT_EQ(f.TextWidth("Z"), 1);
  f.Print("Z", ALIGN_LEFT, 0, 0);
}

} // namespace
