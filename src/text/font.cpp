// Bitmap fonts: the metrics file, measuring, printing in four alignments with exact
// justification, and the hit test on the last printed line.
#include "text/font.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/scan.h"
#include "gfx/display.h"
#include "gfx/float_int.h"

namespace {
// A metrics file of 255 glyphs is a few kilobytes; nothing past this is read.
const size_t max_metrics_bytes = 1 << 20;
const size_t max_path = 254;
const int glyph_capacity = 255;

int clamp_to_int(long long v) {
  if (v > 2147483647LL) return 2147483647;
  if (v < -2147483648LL) return -2147483647 - 1;
  return static_cast<int>(v);
}

void skip_separator(text_scanner& in) { in.skip(1); }
} // namespace

const glyph_box& font::glyph_of(unsigned char c) const {
  static const glyph_box none = {0, 0, 0, 0};
  const unsigned char g = glyph_index[c];
  // glyph_index is a public byte table; 255 has no rectangle behind it.
  return g < glyph_capacity ? glyph_rect[g] : none;
}

void font::LoadMetrics(const char* folder, const char* file_name, int space_w, int step) {
  style_step = step;
  space_width = space_w;
  style = 0;
  const char* name = file_name ? file_name : "";
  std::string path = std::string(folder ? folder : "") + name;
  std::string bytes, why;
  // An over-long path is refused like a missing file: nothing is read and the font has no glyphs.
  const bool opened = path.size() <= max_path && read_small_file(path, bytes, max_metrics_bytes, &why);
  if (!opened) {
    if (path.size() > max_path)
      std::fprintf(stderr, "Couldn't load %s: path too long\n", name);
    else if (!why.empty())
      std::fprintf(stderr, "Couldn't load %s: %s\n", name, why.c_str());
    else
      std::fprintf(stderr, "Couldn't load %s\n", name);
    glyph_count = 0;
    std::memset(glyph_index, 0, sizeof glyph_index);
    std::memset(glyph_rect, 0, sizeof glyph_rect);
    return;
  }

  text_scanner in(bytes);
  in.skip(13); // heading
  int listed = 0;
  // A missing or negative count leaves the font without glyphs.
  if (!in.read_int(listed) || listed < 0) {
    glyph_count = 0;
    return;
  }
  // The tables hold 255 glyphs; a longer list is read through so that the sections after it
  // stay in step, but only its first 255 glyphs are kept.
  glyph_count = listed < glyph_capacity ? listed : glyph_capacity;

  in.skip(18); // label, counted from the byte after the count's last digit
  for (int i = 0; i < listed && !in.at_end(); i++) {
    unsigned char c = 0;
    in.read_byte(c);
    skip_separator(in);
    if (i < glyph_capacity) glyph_index[c] = static_cast<unsigned char>(i);
  }
  in.skip(19); // label
  for (int i = 0; i < listed && !in.at_end(); i++) {
    int unused = 0; // a per-glyph number that no operation uses
    in.read_int(unused);
    skip_separator(in);
  }
  in.skip(18); // label
  for (int i = 0; i < listed && !in.at_end(); i++) {
    glyph_box scratch = {0, 0, 0, 0};
    glyph_box& r = i < glyph_capacity ? glyph_rect[i] : scratch;
    int* fields[4] = {&r.x, &r.y, &r.w, &r.h};
    for (int* field : fields) {
      in.read_int(*field);
      skip_separator(in);
    }
  }
}

int font::TextWidth(const char* text) {
  if (!text) text = "";
  last_x = x;
  last_y = y;
  float sum = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; p++) {
    if (*p == ' ') {
      sum += static_cast<float>(space_width);
    } else {
      sum += static_cast<float>(glyph_of(*p).w);
      sum += 1.0f; // the gap after every glyph, the last one included
    }
  }
  last_width = sum;
  return trunc_to_int(sum);
}

void font::Print(const char* text, int mode, int a, int b) {
  if (!text) text = "";
  const long long width = screen_width();
  float extra = 0;
  if (mode == ALIGN_CENTER) {
    const long long measured = TextWidth(text);
    const long long room = (a != 0 || b != 0) ? b - static_cast<long long>(a) - measured : width - measured;
    const long long left = (a != 0 || b != 0) ? a : 0;
    x = static_cast<float>(clamp_to_int(left + room / 2)); // halving truncates toward zero
  } else if (mode == ALIGN_RIGHT) {
    const long long measured = TextWidth(text);
    x = static_cast<float>(clamp_to_int(((a != 0 || b != 0) ? b : width) - measured));
  } else if (mode == ALIGN_JUSTIFY) {
    if (a != 0) x = static_cast<float>(a);
    const long long avail = (b != 0 ? b : width) - static_cast<long long>(a);
    const int measured = TextWidth(text);
    int spaces = 0;
    for (const char* p = text; *p; p++)
      if (*p == ' ') spaces++;
    // A line shorter than 1 / 1.6 of the room, such as a paragraph's last, stays unstretched.
    if (static_cast<double>(measured) * 1.6 < static_cast<double>(avail))
      extra = 0;
    else if (spaces > 0)
      extra = static_cast<float>(clamp_to_int(avail - measured)) / static_cast<float>(spaces);
  }

  last_x = x;
  last_y = y;
  const long long extra_whole = trunc_to_int(extra);
  float acc = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; p++) {
    if (*p == ' ') {
      // The fractions of the extra are gathered and paid out one whole pixel at a time.
      acc += extra - static_cast<float>(extra_whole);
      x += static_cast<float>(clamp_to_int(extra_whole + space_width + trunc_to_int(acc)));
      if (acc >= 1.0f) acc -= 1.0f;
    } else {
      const glyph_box& r = glyph_of(*p);
      const long long row = static_cast<long long>(style_step) * style;
      BlitPart(r.x, clamp_to_int(r.y + row), r.w, r.h);
      x += static_cast<float>(clamp_to_int(static_cast<long long>(r.w) + 1));
    }
  }
  last_width = x - last_x;
  x = last_x;
}

bool font::Contains(int px, int py) const {
  const float fx = static_cast<float>(px), fy = static_cast<float>(py);
  return fx > x && fx < x + last_width && fy > y && fy < y + static_cast<float>(style_step);
}
