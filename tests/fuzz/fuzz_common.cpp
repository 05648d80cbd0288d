// The scratch folder, the audio device and the failure report of the fuzz targets.
#include "fuzz_common.h"

#include <SDL/SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "audio/audio.h"

namespace fuzz {

namespace {
std::string made;

void remove_folder() {
  std::error_code ignored;
  if (!made.empty()) std::filesystem::remove_all(made, ignored);
}
} // namespace

const std::string& folder() {
  if (made.empty()) {
    char pattern[] = "/tmp/kelvaro-fuzz-XXXXXX";
    if (!mkdtemp(pattern)) {
      std::perror("mkdtemp");
      std::abort();
    }
    made = std::string(pattern) + "/";
    std::atexit(remove_folder);
  }
  return made;
}

void put_file(const std::string& name, const void* data, size_t size) {
  std::string path = folder() + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::perror(path.c_str());
    std::abort();
  }
  if (size > 0 && std::fwrite(data, 1, size, f) != size) {
    std::perror(path.c_str());
    std::abort();
  }
  std::fclose(f);
}

void put_file(const std::string& name, const std::string& bytes) {
  put_file(name, bytes.data(), bytes.size());
}

void close_audio() {
  audio_close();
  SDL_Quit();
}

void open_audio() {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_AUDIO) != 0) return;
  audio_open();
  // Closed before the process ends: the newer SDL 1.2 unloads SDL2 at exit, and an audio thread
  // still mixing then runs into code that is gone (a crash in about one exit of three).
  std::atexit(close_audio);
}

void fail(const char* file, int line, const char* what) {
  std::fprintf(stderr, "%s:%d: does not hold: %s\n", file, line, what);
  std::fflush(stderr);
  std::abort();
}

} // namespace fuzz
