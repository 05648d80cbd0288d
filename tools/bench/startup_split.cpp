// Where start-up spends its time, without a line of timing code in the game: the benchmark is
// linked with the loaders wrapped (ld --wrap, see CMakeLists.txt), and each wrapper adds the time
// of the real call to its part while recording is on. Only this program has the wrappers.
#include <SDL/SDL.h>
#include <SDL/SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench.h"
#include "core/globals.h"
#include "text/font.h"

namespace bench {
startup_split split;

long peak_resident_kb() {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
  std::fclose(f);
  return kb;
}
} // namespace bench

namespace {
using bench::split;

int sprite_depth = 0; // inside a sprite's Load: decoding and conversion count there

// Adds the time of f() to `total` while recording.
template <class F> auto timed(int64_t& total, F f) {
  const int64_t t0 = bench::wall_ns();
  struct adder {
    int64_t& total;
    int64_t t0;
    ~adder() {
      if (split.recording) total += bench::wall_ns() - t0;
    }
  } add{total, t0};
  return f();
}

bool is_font(const void* self) {
  return self == &font12 || self == &font10 || self == &font7 || self == &font80;
}
} // namespace

// The mangled names are those of the game's functions: display_open(const char*, int, int, int),
// resource_pack::LoadIndex, sprite::Load, font::LoadMetrics, sound::Load, music::Load and Play,
// display_format_rgb24(SDL_Surface*).
extern "C" {
void __real__Z12display_openPKciii(const char*, int, int, int);
void __real__ZN13resource_pack9LoadIndexEPKcS1_S1_(void*, const char*, const char*, const char*);
int __real__ZN6sprite4LoadEPKcS1_hh(void*, const char*, const char*, unsigned char, unsigned char);
void __real__ZN4font11LoadMetricsEPKcS1_ii(void*, const char*, const char*, int, int);
void __real__ZN5sound4LoadEPKcS1_(void*, const char*, const char*);
void __real__ZN5music4LoadEPKcS1_(void*, const char*, const char*);
void __real__ZN5music4PlayEv(void*);
SDL_Surface* __real_IMG_Load_RW(SDL_RWops*, int);
SDL_Surface* __real_IMG_Load(const char*);
SDL_Surface* __real_SDL_DisplayFormat(SDL_Surface*);
SDL_Surface* __real__Z20display_format_rgb24P11SDL_Surface(SDL_Surface*);

void __wrap__Z12display_openPKciii(const char* title, int w, int h, int full) {
  timed(split.display, [&] { __real__Z12display_openPKciii(title, w, h, full); });
}

void __wrap__ZN13resource_pack9LoadIndexEPKcS1_S1_(void* self, const char* dir, const char* pak,
                                                   const char* def) {
  timed(split.pack_index, [&] { __real__ZN13resource_pack9LoadIndexEPKcS1_S1_(self, dir, pak, def); });
}

int __wrap__ZN6sprite4LoadEPKcS1_hh(void* self, const char* folder, const char* name,
                                     unsigned char key, unsigned char alpha) {
  if (split.recording && name) split.picture_names.push_back(name);
  sprite_depth++;
  const int result = timed(is_font(self) ? split.fonts : split.pictures, [&] {
    return __real__ZN6sprite4LoadEPKcS1_hh(self, folder, name, key, alpha);
  });
  sprite_depth--;
  return result;
}

void __wrap__ZN4font11LoadMetricsEPKcS1_ii(void* self, const char* folder, const char* name, int space,
                                           int step) {
  timed(split.fonts, [&] { __real__ZN4font11LoadMetricsEPKcS1_ii(self, folder, name, space, step); });
}

void __wrap__ZN5sound4LoadEPKcS1_(void* self, const char* folder, const char* name) {
  timed(split.sounds, [&] { __real__ZN5sound4LoadEPKcS1_(self, folder, name); });
}

void __wrap__ZN5music4LoadEPKcS1_(void* self, const char* folder, const char* name) {
  timed(split.music, [&] { __real__ZN5music4LoadEPKcS1_(self, folder, name); });
}

void __wrap__ZN5music4PlayEv(void* self) {
  timed(split.music, [&] { __real__ZN5music4PlayEv(self); });
}

SDL_Surface* __wrap_IMG_Load_RW(SDL_RWops* src, int free_src) {
  int64_t ignored = 0;
  return timed(sprite_depth > 0 ? split.decode : ignored, [&] { return __real_IMG_Load_RW(src, free_src); });
}

SDL_Surface* __wrap_IMG_Load(const char* path) {
  int64_t ignored = 0;
  return timed(sprite_depth > 0 ? split.decode : ignored, [&] { return __real_IMG_Load(path); });
}

SDL_Surface* __wrap_SDL_DisplayFormat(SDL_Surface* s) {
  int64_t ignored = 0;
  return timed(sprite_depth > 0 ? split.convert : ignored, [&] { return __real_SDL_DisplayFormat(s); });
}
SDL_Surface* __wrap__Z20display_format_rgb24P11SDL_Surface(SDL_Surface* s) {
  int64_t ignored = 0;
  return timed(sprite_depth > 0 ? split.convert : ignored,
               [&] { return __real__Z20display_format_rgb24P11SDL_Surface(s); });
}
} // extern "C"
