// Reading a WAV effect field by field: the game's one reader of these files, so that no check and
// loader can read two different sets of bytes.
#pragma once
#include <cstddef>
#include <string>

// The samples of a plain PCM WAV file, as the file holds them.
struct wave_samples {
  int channels = 0;    // 1 or 2
  int rate = 0;        // samples a second, 1,000 .. 192,000
  int bits = 0;        // 8 (unsigned) or 16 (signed, little-endian)
  size_t offset = 0;   // where the samples start in the file's bytes
  size_t length = 0;   // bytes of whole sample frames
};

// Reads a RIFF WAVE file's chunks (sizes padded to even, as the format says) to its format and
// its samples. Returns false with the reason in *why when it is anything but plain PCM of 1 or 2
// channels, 8 or 16 bits, 1,000 .. 192,000 samples a second, with its samples inside the file.
bool read_wave(const std::string& bytes, wave_samples& out, std::string* why);
