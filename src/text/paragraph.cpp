// Paragraphs: running text broken into lines between two x bounds and printed line by line;
// two spaces in a row force a line break.
#include "text/paragraph.h"

#include <cstring>
#include <string>

#include "gfx/display.h"
#include "text/font.h"

namespace {
void print_line(font& f, const char* line, int mode, int a, int b) { f.Print(line, mode, a, b); }

// The break point searched back from position i: a space at i itself, else the last space
// before i (down to position 1); -1 when there is none.
long long space_before(const char* text, long long i) {
  if (text[i] == ' ') return i;
  for (long long j = i - 1; j >= 1; j--)
    if (text[j] == ' ') return j;
  return -1;
}
} // namespace

void (*paragraph_line_printer)(font& f, const char* line, int mode, int a, int b) = print_line;

void print_paragraph(font& f, const char* text, int row_step, int mode, int a, int b) {
  if (!text) return;
  const long long n = static_cast<long long>(std::strlen(text));
  if (n == 0) return;
  const long long avail = (b != 0 ? b : screen_width()) - static_cast<long long>(a);
  static std::string line; // kept between calls: the help pages print every frame
  long long p = 0;
  while (p < n) {
    long long i = p;
    long long sum = 0;
    long long cut = n;
    long long next = n + 1; // where the following line starts
    int line_mode = mode;
    for (;;) {
      const unsigned char c = static_cast<unsigned char>(text[i]);
      if (c == ' ' && text[i + 1] == ' ') {
        // A forced break: the line keeps the pair's first space, the next starts after it.
        i += 2;
        line_mode = mode == ALIGN_JUSTIFY ? ALIGN_LEFT : mode;
        if (i == n) {
          cut = n;
          next = n + 1;
        } else {
          cut = space_before(text, i);
          next = cut + 1;
        }
        break;
      }
      sum += c == ' ' ? f.space_width : static_cast<long long>(f.glyph_of(c).w) + 1;
      if (sum > avail) {
        line_mode = mode;
        cut = space_before(text, i);
        next = cut + 1;
        // A word wider than the room has no space to break at after the line's start: it is
        // broken at the character that overflows, or after its first character if that alone
        // is too wide, so that every line moves on through the text.
        if (cut < p) {
          cut = i > p ? i : p + 1;
          next = cut;
        }
        break;
      }
      i++;
      if (i == n) {
        line_mode = mode;
        cut = n;
        next = n + 1;
        break;
      }
    }
    if (cut > p)
      line.assign(text + p, static_cast<size_t>(cut - p));
    else
      line.clear();
    paragraph_line_printer(f, line.c_str(), line_mode, a, b);
    p = next;
    f.y += static_cast<float>(row_step);
  }
}
