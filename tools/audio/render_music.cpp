// Renders the start of a music track, as the game's mixer plays it, into a 16-bit stereo WAV file:
//   kelvaro_render_music <folder/> <track> <seconds> <out.wav> [music level 0..128, default 128]
// The output begins at the track's first sound, so the same track always gives the same file.
#include <SDL/SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "disk_capture.h"

namespace {
void put32(std::FILE* f, uint32_t v) {
  unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                        static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
  std::fwrite(b, 1, 4, f);
}
void put16(std::FILE* f, uint16_t v) {
  unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
  std::fwrite(b, 1, 2, f);
}

bool write_wav(const char* path, const std::vector<int16_t>& samples, uint32_t rate) {
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  put32(f, 36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  put32(f, 16);
  put16(f, 1);
  put16(f, 2);
  put32(f, rate);
  put32(f, rate * 4);
  put16(f, 4);
  put16(f, 16);
  std::fwrite("data", 1, 4, f);
  put32(f, bytes);
  for (int16_t s : samples) put16(f, static_cast<uint16_t>(s));
  return std::fclose(f) == 0;
}
} // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s folder/ track seconds out.wav [level]\n", argv[0]);
    return 2;
  }
  double seconds = std::atof(argv[3]);
  int level = argc > 5 ? std::atoi(argv[5]) : 128;
  disk_capture capture;
  if (!capture.prepare() || SDL_Init(SDL_INIT_AUDIO) < 0) {
    std::fprintf(stderr, "Couldn't start the disk audio driver: %s\n", SDL_GetError());
    return 1;
  }
  audio_open();
  set_volumes(level, level);
  int code = 1;
  // The device's own rate: the newer SDL 1.2 runs its disk driver faster than the mixer's 22,050.
  const int rate = capture.rate();
  if (rate > 0) {
    music track;
    track.Load(argv[1], argv[2]);
    if (track.track) {
      capture.skip(disk_capture::stale_frames);
      track.Play();
      // Everything before the track's first sound is the silence of an idle mixer.
      std::vector<int16_t> out;
      size_t frames = static_cast<size_t>(seconds * rate);
      for (int blocks = 0; out.empty() && blocks < 10000; blocks++) {
        std::vector<int16_t> block = capture.read(256);
        if (block.empty()) break;
        size_t first = 0;
        while (first < block.size() && block[first] == 0) first++;
        if (first < block.size()) out.assign(block.begin() + static_cast<long>(first & ~size_t(1)), block.end());
      }
      if (!out.empty() && out.size() < frames * 2) {
        std::vector<int16_t> rest = capture.read(frames - out.size() / 2);
        out.insert(out.end(), rest.begin(), rest.end());
      }
      out.resize(std::min(out.size(), frames * 2));
      if (out.size() == frames * 2 && write_wav(argv[4], out, static_cast<uint32_t>(rate))) code = 0;
      else std::fprintf(stderr, "Couldn't render %s\n", argv[2]);
      track.Halt();
      track.Free();
    }
  }
  capture.finish();
  audio_close();
  SDL_Quit();
  return code;
}
