// kelvaro_enlarge_bench: the cost of showing one finished frame in the window, per layout and
// scale, for a 32-bit (24-bit deep) desktop window: the enlargement when every row changed, when
// nothing changed, and the media layer's own conversion of a 16-bit screen at scale 1, which the
// enlargement replaces. Prints a Markdown table of median CPU microseconds per frame.
//
//   kelvaro_enlarge_bench [--repeats N]
//   kelvaro_enlarge_bench --callgrind   (under valgrind: scripts/bench_enlarge.sh)
#include <SDL/SDL.h>
#include <SDL/SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#ifdef KELVARO_HAVE_CALLGRIND
#include <valgrind/callgrind.h>
#endif

#include "gfx/window.h"

namespace {

struct layout {
  const char* name;
  const char* picture; // a real title picture, so that the rows hold what the game shows
  int w, h;
};
const layout layouts[] = {{"console", "media-sets/console/intro.jpg", 320, 240},
                          {"portrait", "media-sets/portrait/intro.jpg", 240, 320},
                          {"wide", "media-sets/wide/intro.jpg", 480, 272},
                          {"desktop", "media/intro.jpg", 800, 600}};

long long cpu_ns() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

SDL_Surface* frame_of(const layout& l, const std::string& top) {
  SDL_Surface* frame = SDL_CreateRGBSurface(SDL_SWSURFACE, l.w, l.h, 16, 0xf800, 0x07e0, 0x001f, 0);
  SDL_Surface* picture = IMG_Load((top + "/" + l.picture).c_str());
  if (picture) {
    SDL_BlitSurface(picture, nullptr, frame, nullptr);
    SDL_FreeSurface(picture);
  } else { // without the media: a pattern of the same size
    for (int y = 0; y < l.h; y++)
      for (int x = 0; x < l.w; x++)
        static_cast<Uint16*>(frame->pixels)[y * frame->pitch / 2 + x] = static_cast<Uint16>(x * 31 + y * 7);
  }
  return frame;
}

SDL_Surface* window_of(int w, int h) {
  return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xff0000, 0x00ff00, 0x0000ff, 0);
}

// One frame of each kind, measured by the caller's probe.
template <class Probe> void run_cases(const std::string& top, Probe&& probe) {
  for (const layout& l : layouts) {
    SDL_Surface* frame = frame_of(l, top);
    // The media layer's own way at scale 1: the whole 16-bit screen converted at every flip.
    SDL_Surface* same_size = window_of(l.w, l.h);
    probe(l.name, 0, "media layer", [&] { SDL_BlitSurface(frame, nullptr, same_size, nullptr); });
    SDL_FreeSurface(same_size);
    for (int k = 1; k <= 3; k++) {
      SDL_Surface* window = window_of(l.w * k, l.h * k);
      frame_enlarger e;
      if (!e.prepare(window, l.w, l.h)) return;
      probe(l.name, k, "every row", [&] {
        e.redraw_all();
        e.show(frame, window, k, 0, 0);
      });
      e.show(frame, window, k, 0, 0);
      probe(l.name, k, "no row", [&] { e.show(frame, window, k, 0, 0); });
      SDL_FreeSurface(window);
    }
    SDL_FreeSurface(frame);
  }
}

int timed(const std::string& top, int repeats) {
  std::printf("| layout | scale | frame | window | median µs per frame |\n|---|---:|---|---|---:|\n");
  run_cases(top, [&](const char* name, int k, const char* what, auto work) {
    std::vector<long long> samples;
    for (int i = 0; i < repeats; i++) {
      const long long t0 = cpu_ns();
      work();
      samples.push_back(cpu_ns() - t0);
    }
    std::sort(samples.begin(), samples.end());
    const layout* l = std::find_if(std::begin(layouts), std::end(layouts),
                                   [&](const layout& x) { return std::strcmp(x.name, name) == 0; });
    const int scale = k == 0 ? 1 : k;
    std::printf("| %s | %s | %s | %d x %d | %.1f |\n", name, k == 0 ? "1" : std::to_string(k).c_str(),
                what, l->w * scale, l->h * scale, samples[samples.size() / 2] / 1000.0);
  });
  return 0;
}

int counted(const std::string& top) {
#ifdef KELVARO_HAVE_CALLGRIND
  run_cases(top, [&](const char* name, int k, const char* what, auto work) {
    work(); // warm: the first run pays for pages that later frames have
    CALLGRIND_TOGGLE_COLLECT;
    work();
    CALLGRIND_TOGGLE_COLLECT;
    char label[96];
    std::snprintf(label, sizeof label, "%s|%d|%s", name, k, what);
    CALLGRIND_DUMP_STATS_AT(label);
  });
  return 0;
#else
  (void)top;
  std::fprintf(stderr, "built without valgrind/callgrind.h\n");
  return 1;
#endif
}

} // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_VIDEO) < 0) return 1;
  // The media sets are found from the working directory (the checkout) or KELVARO_SOURCE.
  const char* source = std::getenv("KELVARO_SOURCE");
  const std::string top = source ? source : ".";
  int status = 2;
  if (argc == 2 && std::strcmp(argv[1], "--callgrind") == 0)
    status = counted(top);
  else if (argc == 1)
    status = timed(top, 201);
  else if (argc == 3 && std::strcmp(argv[1], "--repeats") == 0)
    status = timed(top, std::max(1, std::atoi(argv[2])));
  else
    std::fprintf(stderr, "usage: kelvaro_enlarge_bench [--repeats N | --callgrind]\n");
  SDL_Quit();
  return status;
}
