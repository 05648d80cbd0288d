// Bounded field readers for the settings, save, level, pack index and font metrics files.
#include "core/scan.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>

void text_scanner::skip_space() {
  while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) pos++;
}

// Digits stop being added once v passes INT_MAX + 1, which keeps v far from overflowing a long
// long. The rest of the digits are still consumed, so even a refused number moves pos past itself.
// INT_MAX + 1 is let through so that "-2147483648" fits once it is negated.
bool text_scanner::read_int(int& value) {
  skip_space();
  size_t p = pos;
  bool negative = false;
  if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
    negative = text[p] == '-';
    p++;
  }
  if (p >= text.size() || !std::isdigit(static_cast<unsigned char>(text[p]))) return false;
  long long v = 0;
  bool too_big = false;
  while (p < text.size() && std::isdigit(static_cast<unsigned char>(text[p]))) {
    if (!too_big) {
      v = v * 10 + (text[p] - '0');
      if (v > static_cast<long long>(INT_MAX) + 1) too_big = true;
    }
    p++;
  }
  pos = p;
  if (negative) v = -v;
  if (too_big || v > INT_MAX || v < INT_MIN) {
    overflow = true;
    return false;
  }
  value = static_cast<int>(v);
  return true;
}

// Returns false only at the end of the text or when cap is 0; otherwise a word is always written
// and terminated, possibly cut short.
bool text_scanner::read_word(char* out, size_t cap) {
  skip_space();
  if (pos >= text.size() || cap == 0) return false;
  size_t n = 0;
  while (pos < text.size() && !std::isspace(static_cast<unsigned char>(text[pos]))) {
    if (n + 1 < cap) out[n++] = text[pos];
    pos++;
  }
  out[n] = '\0';
  return true;
}

// Unlike the other readers, it does not skip white space first.
bool text_scanner::read_byte(unsigned char& c) {
  if (pos >= text.size()) return false;
  c = static_cast<unsigned char>(text[pos++]);
  return true;
}

// n is compared with what is left rather than added to pos, so a huge n cannot wrap; pos stops at
// the end.
void text_scanner::skip(size_t n) {
  pos = (n > text.size() - pos) ? text.size() : pos + n;
}
