// Reading the game's small text files field by field, with explicit bounds: numbers that do not
// fit an int, words longer than their slot and files longer than expected never reach memory.
#pragma once
#include <cstddef>
#include <string>

#include "core/regular_file.h" // read_small_file

class text_scanner {
public:
  explicit text_scanner(const std::string& bytes) : text(bytes) {}
  // As "%d": skips white space, takes an optional sign and at least one digit. A number that
  // does not fit an int is not read (returns false, and overflowed() tells why).
  bool read_int(int& value);
  // As "%s": skips white space and takes the next word; keeps at most cap - 1 bytes of it
  // (zero-terminated) and consumes the rest of the word.
  bool read_word(char* out, size_t cap);
  // One raw byte, as "%c"; false at the end.
  bool read_byte(unsigned char& c);
  void skip(size_t n);
  bool at_end() const { return pos >= text.size(); }
  bool overflowed() const { return overflow; }
  size_t position() const { return pos; }

private:
  const std::string& text;
  size_t pos = 0;
  bool overflow = false;
  void skip_space();
};
