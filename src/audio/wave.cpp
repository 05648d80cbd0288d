// Reading a WAV effect field by field.
#include "audio/wave.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {
// Builds an n-byte little-endian number by starting at the last byte and shifting each earlier
// byte in below it; bytes 0x10 0x27 with n = 2 give 0x2710, which is 10000. The caller must keep
// at + n inside b.
uint32_t le(const std::string& b, size_t at, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; i--) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
  return v;
}

// Always returns false, so a failing check can end with "return refuse(...)"; why may be null.
bool refuse(std::string* why, const char* text) {
  if (why) *why = text;
  return false;
}
} // namespace

bool read_wave(const std::string& b, wave_samples& out, std::string* why) {
  out = wave_samples();
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
    return refuse(why, "not a WAV file");
  // The RIFF length is not trusted: chunks are read up to the file's real end.
  bool have_format = false;
  size_t at = 12;
  // This subtraction cannot wrap, because at starts at 12 with at least 12 bytes present, and the
  // check after the step below keeps at within b.size().
  while (b.size() - at >= 8) {
    const std::string id = b.substr(at, 4);
    const size_t size = le(b, at + 4, 4);
    const size_t body = at + 8;
    const size_t left = b.size() - body;
    if (id == "fmt ") {
      // A size of at least 16 that also fits in what is left keeps the field reads below, up to
      // body + 15, inside b.
      if (size < 16 || size > left) return refuse(why, "WAV format chunk cut short");
      const int tag = static_cast<int>(le(b, body, 2));
      out.channels = static_cast<int>(le(b, body + 2, 2));
      const uint32_t rate = le(b, body + 4, 4);
      const int align = static_cast<int>(le(b, body + 12, 2));
      out.bits = static_cast<int>(le(b, body + 14, 2));
      char text[120];
      // The block alignment must equal the bytes of one frame; two channels of 16 bits need 4.
      if (tag != 1 || (out.channels != 1 && out.channels != 2) || rate < 1000 || rate > 192000 ||
          (out.bits != 8 && out.bits != 16) || align != out.channels * out.bits / 8) {
        std::snprintf(text, sizeof text, "WAV format %d with %d channels of %d bits at %u a second",
                      tag, out.channels, out.bits, static_cast<unsigned>(rate));
        return refuse(why, text);
      }
      out.rate = static_cast<int>(rate);
      have_format = true;
    } else if (id == "data") {
      if (!have_format) return refuse(why, "WAV samples before their format");
      if (size > left) return refuse(why, "WAV samples reach past the end of the file");
      const size_t frame = static_cast<size_t>(out.channels * out.bits / 8);
      out.offset = body;
      // Trailing bytes of a partial frame are dropped: 1001 bytes in 4-byte frames leave 1000.
      out.length = size - size % frame;
      if (out.length == 0) return refuse(why, "WAV file without samples");
      return true;
    }
    // Chunks are padded to an even length; one that reaches past the end ends the file.
    if (size > left) break;
    // An odd size adds one padding byte, so a 7-byte chunk whose body starts at 20 moves at to 28.
    at = body + size + (size & 1);
    // A padding byte that lies past the end also ends the file.
    if (at > b.size()) break;
  }
  return refuse(why, have_format ? "WAV file without samples" : "WAV file without its format");
}
