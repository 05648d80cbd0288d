// Paragraphs: where lines break, which alignment each line gets, forced breaks on double
// spaces, over-wide words, and y moving down after every line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/display.h"
#include "gfx/pack.h"
#include "text/font.h"
#include "text/paragraph.h"
#include "gfx_fixtures.h"

using gfx_test::display_value;
using gfx_test::glyph_colours;
using gfx_test::screen_pixel;

namespace {

struct printed_line {
  std::string text;
  int mode;
  float y;
  bool operator==(const printed_line& o) const { return text == o.text && mode == o.mode && y == o.y; }
};

std::ostream& operator<<(std::ostream& out, const printed_line& l) {
  return out << "\"" << l.text << "\" mode " << l.mode << " y " << l.y;
}

std::vector<printed_line> printed;

void record_line(font& f, const char* line, int mode, int, int) { printed.push_back({line, mode, f.y}); }

// Test font: 'A' 5 + 1 pixels, 'B' 7 + 1, 'M' 15 + 1, every other character as 'A', space 5.
class ParagraphTest : public ::testing::Test {
protected:
  gfx_test::scratch_dir dir;
  font f;

  void SetUp() override {
    gfx_test::open_test_display();
    pack.count = 0;
    gfx_test::load_test_font(dir, f);
    printed.clear();
    paragraph_line_printer = record_line;
    f.x = 0;
    f.y = 20;
  }
  void TearDown() override {
    paragraph_line_printer = [](font& g, const char* line, int mode, int a, int b) { g.Print(line, mode, a, b); };
  }

  // The texts of the printed lines.
  static std::vector<std::string> texts() {
    std::vector<std::string> t;
    for (const printed_line& l : printed) t.push_back(l.text);
    return t;
  }
};

TEST_F(ParagraphTest, EmptyTextPrintsNothing) {
  print_paragraph(f, "", 15, ALIGN_JUSTIFY, 0, 0);
  EXPECT_TRUE(printed.empty());
  EXPECT_EQ(f.y, 20.0f);
}

TEST_F(ParagraphTest, ShortTextIsOneLineAndMovesYOnce) {
  print_paragraph(f, "AB AB", 15, ALIGN_JUSTIFY, 0, 0);
  EXPECT_EQ(printed, (std::vector<printed_line>{{"AB AB", ALIGN_JUSTIFY, 20}}));
  EXPECT_EQ(f.y, 35.0f);
}

TEST_F(ParagraphTest, TrailingDoubleSpaceEndsWithALeftAlignedLine) {
  print_paragraph(f, "AB  ", 15, ALIGN_JUSTIFY, 0, 0);
  EXPECT_EQ(printed, (std::vector<printed_line>{{"AB  ", ALIGN_LEFT, 20}}));
  EXPECT_EQ(f.y, 35.0f);
}

TEST_F(ParagraphTest, LineAsWideAsTheRoomIsNotBroken) {
  // "AA AAA" measures 6 + 6 + 5 + 6 + 6 + 6 = 35.
  print_paragraph(f, "AA AAA", 10, ALIGN_LEFT, 100, 135);
  EXPECT_EQ(texts(), (std::vector<std::string>{"AA AAA"}));
  printed.clear();
  print_paragraph(f, "AA AAA", 10, ALIGN_LEFT, 100, 134);
  EXPECT_EQ(texts(), (std::vector<std::string>{"AA", "AAA"})); // the space at the break is dropped
}

TEST_F(ParagraphTest, FullLinesAreJustifiedAndTheLastKeepsTheMode) {
  // "AB AB" is 33 wide; a third word would make 52 > 40.
  print_paragraph(f, "AB AB AB AB AB", 12, ALIGN_JUSTIFY, 0, 40);
  EXPECT_EQ(printed, (std::vector<printed_line>{
                         {"AB AB", ALIGN_JUSTIFY, 20}, {"AB AB", ALIGN_JUSTIFY, 32}, {"AB", ALIGN_JUSTIFY, 44}}));
  EXPECT_EQ(f.y, 56.0f);
}

TEST_F(ParagraphTest, ForcedBreaksKeepTheModeWhenNotJustifying) {
  print_paragraph(f, "AB  CD", 10, ALIGN_CENTER, 0, 0);
  EXPECT_EQ(printed, (std::vector<printed_line>{{"AB ", ALIGN_CENTER, 20}, {"CD", ALIGN_CENTER, 30}}));
}

TEST_F(ParagraphTest, KeyHelpComesOutOneKeyPerLine) {
  print_paragraph(f, "Keys:  ----------------     A - restart  START - save&quit  B - sound off  X - undo move", 11,
                  ALIGN_JUSTIFY, 0, 0);
  EXPECT_EQ(printed, (std::vector<printed_line>{
                         {"Keys: ", ALIGN_LEFT, 20},
                         {"----------------  ", ALIGN_LEFT, 31},
                         {" ", ALIGN_LEFT, 42}, // the blank line
                         {"A - restart ", ALIGN_LEFT, 53},
                         {"START - save&quit ", ALIGN_LEFT, 64},
                         {"B - sound off ", ALIGN_LEFT, 75},
                         {"X - undo move", ALIGN_JUSTIFY, 86},
                     }));
  EXPECT_EQ(f.y, 97.0f);
}

TEST_F(ParagraphTest, ThreeSpacesKeepTwoAndDropTheThird) {
  print_paragraph(f, "AB   CD", 10, ALIGN_LEFT, 0, 0);
  EXPECT_EQ(texts(), (std::vector<std::string>{"AB  ", "CD"}));
}

TEST_F(ParagraphTest, OverwideWordsBreakAtTheOverflowingCharacter) {
  struct overwide_case {
    const char* text;
    int b;
    std::vector<std::string> lines;
  };
  const overwide_case cases[] = {
      // Three A (18) fit in 20, the fourth overflows.
      {"AAAAAAAA BB", 20, {"AAA", "AAA", "AA", "BB"}},
      {"AB MMMMMM", 40, {"AB", "MM", "MM", "MM"}},
      // A single glyph wider than the room still gets a line of its own.
      {"MA", 10, {"M", "A"}},
      {"AM", 10, {"A", "M"}},
  };
  for (const overwide_case& c : cases) {
    SCOPED_TRACE(c.text);
    printed.clear();
    print_paragraph(f, c.text, 10, ALIGN_JUSTIFY, 0, c.b);
    EXPECT_EQ(texts(), c.lines);
  }
  // No room at all: one character per line, and the paragraph still ends.
  printed.clear();
  print_paragraph(f, "AB AB", 10, ALIGN_LEFT, 50, 40);
  EXPECT_EQ(texts(), (std::vector<std::string>{"A", "B", "", "A", "B"}));
}

TEST_F(ParagraphTest, LinesArePrintedWithTheFont) {
  paragraph_line_printer = [](font& g, const char* line, int mode, int a, int b) { g.Print(line, mode, a, b); };
  gfx_test::fill(screen, 0x000000);
  f.x = 30;
  print_paragraph(f, "AB B", 15, ALIGN_LEFT, 30, 50);
  // "AB" on the first line at y 20, "B" on the second at y 35, both from x 30.
  EXPECT_EQ(screen_pixel(30, 20), display_value(glyph_colours[0][0]));
  EXPECT_EQ(screen_pixel(30, 35), display_value(glyph_colours[1][0]));
  EXPECT_EQ(f.y, 50.0f);
}

} // namespace
