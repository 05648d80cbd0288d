// kelvaro_bench: frame times of every scene against the floor of the same run, instruction counts
// per frame under callgrind, start-up time split by part, and peak resident memory, on the
// shipped layouts with SDL's dummy video and audio drivers. Each layout runs in a fresh process.
//
//   kelvaro_bench frames   [--layouts a,b] [--repeats N] [--floor N]
//   kelvaro_bench startup  [--layouts a,b] [--runs N]
//   kelvaro_bench memory   [--layouts a,b]
//   kelvaro_bench all      (the three above with their defaults)
//   kelvaro_bench callgrind [--layouts console]   (run under valgrind: scripts/bench_callgrind.sh)
//   kelvaro_bench checksums LAYOUT   (the screen's checksum after every frame of every scene)
//   kelvaro_bench idle [--layouts a,b] [--seconds N] [--sound on|off] [--window]
//                 (CPU time and wake-ups of the whole process with the menu, then a level, at
//                 rest, on the real clock; --window keeps the environment's video driver)
#include <SDL/SDL.h>
#include <SDL/SDL_image.h>
#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#ifdef KELVARO_HAVE_CALLGRIND
#include <valgrind/callgrind.h>
#endif

#include "app/app.h"
#include "bench.h"
#include "core/clock.h"
#include "core/globals.h"
#include "gfx/display.h"
#include "core/settings.h"
#include "gfx/fast_blit.h"
#include "gfx/pack.h"

namespace bench {

int64_t wall_ns() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

int64_t cpu_ns() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

namespace {
using kelvaro_test::game_driver;
using kelvaro_test::game_folder;

const char* const all_layouts = "desktop,console,portrait,wide";

std::vector<std::string> split_list(const std::string& s) {
  std::vector<std::string> out;
  std::stringstream in(s);
  std::string item;
  while (std::getline(in, item, ','))
    if (!item.empty()) out.push_back(item);
  return out;
}

template <class T> T median(std::vector<T> v) {
  if (v.empty()) return T();
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double ms(int64_t ns) { return static_cast<double>(ns) / 1e6; }

// The floor's picture is restored afterwards: the next screen keeps what the display shows.
class screen_keeper {
public:
  void save() {
    if (!kept && screen) kept = SDL_DisplayFormat(screen);
    if (kept) SDL_BlitSurface(screen, nullptr, kept, nullptr);
  }
  void restore() {
    if (kept && screen) SDL_BlitSurface(kept, nullptr, screen, nullptr);
  }
  void release() {
    if (kept) SDL_FreeSurface(kept);
    kept = nullptr;
  }

private:
  SDL_Surface* kept = nullptr;
};

// Both clocks around each frame; the main thread's CPU time is the figure that counts, as the
// mixer's thread and the other programs on the machine do not add to it.
class timing_probe : public frame_probe {
public:
  struct series {
    std::map<int, std::vector<int64_t>> cpu, wall; // frame index -> one sample per repeat
  };
  std::map<std::string, series> scenes;
  std::vector<int64_t> floor_cpu, floor_wall;
  screen_keeper keeper;
  const char* shots = std::getenv("KELVARO_BENCH_SHOTS");
  std::string layout;

  void frame(game_driver& d, const char* scene, int index) override {
    const int64_t c0 = cpu_ns(), w0 = wall_ns();
    d.step();
    const int64_t c1 = cpu_ns(), w1 = wall_ns();
    series& s = scenes[scene];
    s.cpu[index].push_back(c1 - c0);
    s.wall[index].push_back(w1 - w0);
    // KELVARO_BENCH_SHOTS=folder keeps every fifth frame of the first repeat, to be looked at.
    if (shots && s.cpu[index].size() == 1 && index % 5 == 0) {
      char name[160];
      std::snprintf(name, sizeof name, "%s/%s-%s-%03d.png", shots, layout.c_str(), scene, index);
      for (char* c = name + std::strlen(shots); *c; c++)
        if (*c == ' ') *c = '_';
      d.save_png(name);
    }
  }
  void floor(int samples) override {
    keeper.save();
    for (int i = 0; i < samples; i++) {
      const int64_t c0 = cpu_ns(), w0 = wall_ns();
      screen2_screen(0);
      flip();
      const int64_t c1 = cpu_ns(), w1 = wall_ns();
      floor_cpu.push_back(c1 - c0);
      floor_wall.push_back(w1 - w0);
    }
    keeper.restore();
  }
};

// A frame's figure is its median over the repeats, so that one frame preempted or disturbed
// by another program does not stand for the scene; the worst is the worst of those medians.
struct scene_figures {
  int frames = 0;
  int64_t median = 0, worst = 0;
};
scene_figures figures(const std::map<int, std::vector<int64_t>>& by_frame) {
  std::vector<int64_t> per_frame;
  for (const auto& [index, samples] : by_frame) per_frame.push_back(median(samples));
  scene_figures f;
  f.frames = static_cast<int>(per_frame.size());
  f.median = median(per_frame);
  f.worst = per_frame.empty() ? 0 : *std::max_element(per_frame.begin(), per_frame.end());
  return f;
}

// The screen's checksum after every measured frame: a run before and after a change to the
// drawing code must print the same lines.
class checksum_probe : public frame_probe {
public:
  void frame(game_driver& d, const char* scene, int index) override {
    d.step();
    std::printf("%s|%d %08x\n", scene, index, d.screen_checksum());
    if (std::getenv("KELVARO_BENCH_TRACE")) std::fprintf(stderr, "%s|%d %s %s %d\n", scene, index, state.c_str(), phase.c_str(), current_level);
  }
  void floor(int) override {}
};

class null_probe : public frame_probe {
public:
  void frame(game_driver& d, const char*, int) override { d.step(); }
  void floor(int) override {}
};

#ifdef KELVARO_HAVE_CALLGRIND
// Counts only inside the measured frames and dumps after each, labelled "scene|frame".
class callgrind_probe : public frame_probe {
public:
  screen_keeper keeper;
  void frame(game_driver& d, const char* scene, int index) override {
    CALLGRIND_TOGGLE_COLLECT;
    d.step();
    CALLGRIND_TOGGLE_COLLECT;
    dump(scene, index);
  }
  void floor(int samples) override {
    keeper.save();
    for (int i = 0; i < samples; i++) {
      CALLGRIND_TOGGLE_COLLECT;
      screen2_screen(0);
      flip();
      CALLGRIND_TOGGLE_COLLECT;
      dump("floor", floor_count++);
    }
    keeper.restore();
  }

private:
  int floor_count = 0;
  static void dump(const char* scene, int index) {
    char label[96];
    std::snprintf(label, sizeof label, "%s|%d", scene, index);
    CALLGRIND_DUMP_STATS_AT(label);
  }
};
#endif

// A game folder for a layout, ready for the scenes.
struct layout_game {
  game_folder folder;
  game_driver driver;
  explicit layout_game(const std::string& layout) : folder(kelvaro_test::media_set(layout)) {
    prepare_folder(folder);
  }
};

// ---- children: one layout in a fresh process ----

int child_frames(const std::string& layout, int repeats, int floor_samples) {
  layout_game g(layout);
  if (g.driver.start(g.folder.path(), 1) != 0) return 1;
  timing_probe probe;
  probe.layout = layout;
  for (int r = 0; r < repeats; r++) run_scenes(g.driver, probe, floor_samples, r == repeats - 1);
  probe.keeper.release();
  g.driver.stop();

  const int64_t floor_cpu = median(probe.floor_cpu), floor_wall = median(probe.floor_wall);
  std::printf("\n### %s (%dx%d), %d repeats\n\n", layout.c_str(), cfg_width, cfg_height, repeats);
  std::printf("Floor (copy of a back buffer to the screen + flip): %.3f ms CPU, %.3f ms wall "
              "(median of %zu)\n\n",
              ms(floor_cpu), ms(floor_wall), probe.floor_cpu.size());
  std::printf("| scene | frames | median ms | worst ms | median / floor | worst / floor | "
              "wall median ms | wall worst ms |\n");
  std::printf("|---|---:|---:|---:|---:|---:|---:|---:|\n");
  double worst_ratio = 0, game_ratio = 0;
  for (const std::string& name : scene_names()) {
    auto it = probe.scenes.find(name);
    if (it == probe.scenes.end()) continue;
    const scene_figures c = figures(it->second.cpu), w = figures(it->second.wall);
    const double rm = static_cast<double>(c.median) / static_cast<double>(floor_cpu);
    const double rw = static_cast<double>(c.worst) / static_cast<double>(floor_cpu);
    worst_ratio = std::max(worst_ratio, rw);
    if (name == "game") game_ratio = rm;
    std::printf("| %s | %d | %.3f | %.3f | %.2f | %.2f | %.3f | %.3f |\n", name.c_str(), c.frames,
                ms(c.median), ms(c.worst), rm, rw, ms(w.median), ms(w.worst));
  }
  std::printf("#summary %s %.3f %.2f %.2f\n", layout.c_str(), ms(floor_cpu), worst_ratio, game_ratio);
  return 0;
}

int child_callgrind(const std::string& layout) {
#ifdef KELVARO_HAVE_CALLGRIND
  layout_game g(layout);
  if (g.driver.start(g.folder.path(), 1) != 0) return 1;
  callgrind_probe probe;
  run_scenes(g.driver, probe, 3);
  probe.keeper.release();
  g.driver.stop();
  return 0;
#else
  std::fprintf(stderr, "built without valgrind/callgrind.h\n");
  return 1;
#endif
}

int child_checksums(const std::string& layout) {
  layout_game g(layout);
  if (g.driver.start(g.folder.path(), 1) != 0) return 1;
  checksum_probe probe;
  run_scenes(g.driver, probe, 0);
  g.driver.stop();
  return 0;
}

int child_startup(const std::string& folder, int64_t t0) {
  const int64_t t_main = wall_ns();
  game_driver d;
  split.recording = true;
  const int started = d.start(folder, 1);
  const int64_t t_started = wall_ns();
  d.step(); // the menu's first frame
  const int64_t t_end = wall_ns();
  split.recording = false;
  if (started != 0) return 1;
  const int64_t parts = split.display + split.pack_index + split.pictures + split.fonts + split.sounds +
                        split.music;
  std::printf("exec %lld\nstartup %lld\nfirst_frame %lld\ntotal %lld\ndisplay %lld\npack_index %lld\n"
              "pictures %lld\nfonts %lld\nsounds %lld\nmusic %lld\ndecode %lld\nconvert %lld\nother %lld\n"
              "hwm %ld\n",
              static_cast<long long>(t_main - t0), static_cast<long long>(t_started - t_main),
              static_cast<long long>(t_end - t_started), static_cast<long long>(t_end - t0),
              static_cast<long long>(split.display), static_cast<long long>(split.pack_index),
              static_cast<long long>(split.pictures), static_cast<long long>(split.fonts),
              static_cast<long long>(split.sounds), static_cast<long long>(split.music),
              static_cast<long long>(split.decode), static_cast<long long>(split.convert),
              static_cast<long long>(t_started - t_main - parts), peak_resident_kb());
  std::string names;
  for (const std::string& n : split.picture_names) names += n + ",";
  std::printf("names %s\n", names.c_str());
  d.stop();
  return 0;
}

// Reading and decoding the pictures that start-up loads, and nothing else.
int child_decode(const std::string& folder, const std::string& names) {
  const std::string media = folder + "/media/";
  const int64_t t0 = wall_ns();
  pack.LoadIndex(media.c_str(), "gfx.pak", "gfx.def");
  for (const std::string& name : split_list(names)) {
    SDL_Surface* picture = nullptr;
    if (pack.count == 0) {
      picture = IMG_Load((media + name).c_str());
    } else {
      int size = 0;
      unsigned char* bytes = pack.ReadEntry(name.c_str(), &size);
      if (bytes) {
        if (SDL_RWops* rw = SDL_RWFromMem(bytes, size)) picture = IMG_Load_RW(rw, 1);
        delete[] bytes;
      }
    }
    if (!picture) std::fprintf(stderr, "could not decode %s\n", name.c_str());
    SDL_FreeSurface(picture);
  }
  std::printf("decode_alone %lld\n", static_cast<long long>(wall_ns() - t0));
  return 0;
}

int child_memory(const std::string& layout) {
  layout_game g(layout);
  if (g.driver.start(g.folder.path(), 1) != 0) return 1;
  g.driver.step();
  const long at_menu = peak_resident_kb();
  null_probe probe;
  run_scenes(g.driver, probe, 0);
  std::printf("menu_hwm %ld\nall_hwm %ld\n", at_menu, peak_resident_kb());
  // KELVARO_BENCH_SMAPS=1: where the resident memory lies now, by mapping, to standard error.
  if (std::getenv("KELVARO_BENCH_SMAPS")) {
    const std::string cmd = "awk '/^[0-9a-f]+-/{name=$6} /^Rss:/{rss[name]+=$2} END{for(n in rss) print rss[n], n}' "
                            "/proc/" + std::to_string(getpid()) + "/smaps | sort -rn | head -25 >&2";
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "no smaps\n");
  }
  g.driver.stop();
  return 0;
}

// ---- idle: what the game costs while nothing happens ----

// Every thread of this process: its name, CPU time (ns, from schedstat) and context switches.
struct thread_use {
  std::string name;
  int64_t cpu_ns = 0;
  long voluntary = 0, involuntary = 0;
};

std::string read_text(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return "";
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  std::fclose(f);
  return text;
}

long status_field(const std::string& status, const char* field) {
  const size_t at = status.find(field);
  return at == std::string::npos ? 0 : std::atol(status.c_str() + at + std::strlen(field));
}

std::map<std::string, thread_use> threads_now() {
  std::map<std::string, thread_use> out;
  DIR* dir = opendir("/proc/self/task");
  if (!dir) return out;
  while (dirent* e = readdir(dir)) {
    if (e->d_name[0] == '.') continue;
    const std::string task = std::string("/proc/self/task/") + e->d_name;
    thread_use t;
    t.name = read_text(task + "/comm");
    while (!t.name.empty() && t.name.back() == '\n') t.name.pop_back();
    t.cpu_ns = std::atoll(read_text(task + "/schedstat").c_str());
    const std::string status = read_text(task + "/status");
    t.voluntary = status_field(status, "voluntary_ctxt_switches:");
    t.involuntary = status_field(status, "nonvoluntary_ctxt_switches:");
    out[e->d_name] = t;
  }
  closedir(dir);
  return out;
}

// Runs the main loop on the real clock for `seconds` and prints the whole process's share of one
// core, its wake-ups a second (voluntary context switches: each is a sleep ended) and its threads.
void measure_idle(const char* what, double seconds) {
  clock_set_source(clock_default_source());
  clock_start();
  for (int i = 0; i < 10; i++) main_loop_pass(); // settle on the real clock's grid
  const auto before = threads_now();
  const int64_t t0 = wall_ns();
  int frames = 0;
  while (wall_ns() - t0 < static_cast<int64_t>(seconds * 1e9) && running) {
    main_loop_pass();
    frames++;
  }
  const double elapsed = static_cast<double>(wall_ns() - t0) / 1e9;
  const auto after = threads_now();
  int64_t cpu = 0;
  long wakeups = 0, switches = 0;
  std::string detail;
  for (const auto& [tid, t] : after) {
    auto it = before.find(tid);
    const thread_use zero;
    const thread_use& b = it == before.end() ? zero : it->second;
    const int64_t c = t.cpu_ns - b.cpu_ns;
    const long v = t.voluntary - b.voluntary, n = t.involuntary - b.involuntary;
    cpu += c;
    wakeups += v;
    switches += n;
    char line[160];
    const bool main_thread = tid == std::to_string(getpid());
    std::snprintf(line, sizeof line, "%s %.3f%% %.0f/s; ", main_thread ? "main" : ("thread " + tid).c_str(), 100.0 * static_cast<double>(c) / 1e9 / elapsed,
                  static_cast<double>(v) / elapsed);
    detail += line;
  }
  std::printf("idle %s %.3f %.1f %zu %d %.1f | %s\n", what, 100.0 * static_cast<double>(cpu) / 1e9 / elapsed,
              static_cast<double>(wakeups) / elapsed, after.size(), frames, elapsed, detail.c_str());
  std::fflush(stdout);
}

// The same measure of a loop that only sleeps to each 50 ms tick (its main thread alone): on a
// busy machine every wake-up costs more, and this shows how much.
void measure_sleeping_loop(double seconds) {
  const std::string self = "/proc/self/task/" + std::to_string(getpid()) + "/schedstat";
  const int64_t c0 = std::atoll(read_text(self).c_str()), t0 = wall_ns();
  while (wall_ns() - t0 < static_cast<int64_t>(seconds * 1e9)) SDL_Delay(50);
  const double elapsed = static_cast<double>(wall_ns() - t0) / 1e9;
  const int64_t c1 = std::atoll(read_text(self).c_str());
  std::printf("idle sleeping %.3f 20.0 1 0 %.1f | a loop that only sleeps 50 ms at a time\n",
              100.0 * static_cast<double>(c1 - c0) / 1e9 / elapsed, elapsed);
  std::fflush(stdout);
}

int child_idle(const std::string& layout, double seconds, bool sound) {
  layout_game g(layout);
  g.folder.write("opt.tll", sound ? "5 8 0 0 1" : "5 8 0 0 0");
  if (g.driver.start(g.folder.path(), 1) != 0) return 1;
  go_to_menu_at_rest(g.driver);
  measure_idle("menu", seconds);
  go_to_level_at_rest(g.driver);
  measure_idle("level", seconds);
  g.driver.stop();
  measure_sleeping_loop(seconds / 2);
  return 0;
}

// ---- the parent: runs the children and makes the tables ----

std::string self_path;

// Runs this program with args and returns what it printed.
std::string run_child(const std::vector<std::string>& args) {
  int fds[2];
  if (pipe(fds) != 0) return "";
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(self_path.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(self_path.c_str(), argv.data());
    _exit(127);
  }
  close(fds[1]);
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return out;
}

std::map<std::string, std::string> key_values(const std::string& text) {
  std::map<std::string, std::string> kv;
  std::stringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const size_t sp = line.find(' ');
    if (sp != std::string::npos) kv[line.substr(0, sp)] = line.substr(sp + 1);
  }
  return kv;
}

int parent_frames(const std::vector<std::string>& layouts, int repeats, int floor_samples) {
  std::printf("## Frame times (main-thread CPU time, CLOCK_THREAD_CPUTIME_ID)\n");
  std::vector<std::string> summary;
  for (const std::string& layout : layouts) {
    const std::string out = run_child({"--child-frames", layout, std::to_string(repeats),
                                       std::to_string(floor_samples)});
    std::stringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("#summary ", 0) == 0)
        summary.push_back(line.substr(9));
      else
        std::printf("%s\n", line.c_str());
    }
    std::fflush(stdout);
  }
  std::printf("\n### Against the targets (worst frame <= 4 x floor, game median < 2.5 x floor)\n\n");
  std::printf("| layout | floor ms | worst / floor | game median / floor |\n|---|---:|---:|---:|\n");
  for (const std::string& s : summary) {
    char name[32];
    double f = 0, w = 0, g = 0;
    if (std::sscanf(s.c_str(), "%31s %lf %lf %lf", name, &f, &w, &g) == 4)
      std::printf("| %s | %.3f | %.2f %s | %.2f %s |\n", name, f, w, w <= 4.0 ? "(met)" : "(NOT met)", g,
                  g < 2.5 ? "(met)" : "(NOT met)");
  }
  return 0;
}

int parent_startup(const std::vector<std::string>& layouts, int runs) {
  std::printf("\n## Start-up to the first menu frame (wall clock, median of %d runs)\n\n", runs);
  std::printf("| layout | total ms | exec ms | display | pack index | pictures (decode, convert) | fonts | "
              "sounds | music | other | first frame | decode alone ms | total / decode alone |\n");
  std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  for (const std::string& layout : layouts) {
    layout_game g(layout); // one folder for every run of the layout
    std::map<std::string, std::vector<int64_t>> columns;
    std::string names;
    for (int r = 0; r < runs; r++) {
      const auto kv = key_values(run_child({"--child-startup", g.folder.path(), std::to_string(wall_ns())}));
      for (const auto& [k, v] : kv) {
        if (k == "names") names = v;
        else columns[k].push_back(std::atoll(v.c_str()));
      }
    }
    std::vector<int64_t> alone;
    for (int r = 0; r < runs; r++) {
      const auto kv = key_values(run_child({"--child-decode", g.folder.path(), names}));
      auto it = kv.find("decode_alone");
      if (it != kv.end()) alone.push_back(std::atoll(it->second.c_str()));
    }
    auto m = [&](const char* k) { return ms(median(columns[k])); };
    const double decode_alone = ms(median(alone));
    std::printf("| %s | %.1f | %.1f | %.1f | %.1f | %.1f (%.1f, %.1f) | %.1f | %.1f | %.1f | %.1f | %.1f | %.1f | "
                "%.2f |\n",
                layout.c_str(), m("total"), m("exec"), m("display"), m("pack_index"), m("pictures"),
                m("decode"), m("convert"), m("fonts"), m("sounds"), m("music"), m("other"), m("first_frame"),
                decode_alone, decode_alone > 0 ? m("total") / decode_alone : 0.0);
    std::fflush(stdout);
  }
  std::printf("\n(decode and convert count the fonts' pictures too; decode alone reads and decodes the "
              "same pictures in a fresh process and does nothing else)\n");
  return 0;
}

int parent_memory(const std::vector<std::string>& layouts) {
  std::printf("\n## Peak resident memory (VmHWM)\n\n| layout | at the first menu frame | after every screen |\n"
              "|---|---:|---:|\n");
  for (const std::string& layout : layouts) {
    const auto kv = key_values(run_child({"--child-memory", layout}));
    auto get = [&](const char* k) {
      auto it = kv.find(k);
      return it == kv.end() ? -1.0 : std::atof(it->second.c_str()) / 1024.0;
    };
    std::printf("| %s | %.1f MB | %.1f MB |\n", layout.c_str(), get("menu_hwm"), get("all_hwm"));
    std::fflush(stdout);
  }
  return 0;
}

int parent_idle(const std::vector<std::string>& layouts, double seconds, bool sound, bool window) {
  std::printf("\n## Idle, %s, sound %s (%.0f s each, the whole process)\n\n", window ? "in a window" : "headless",
              sound ? "on" : "off", seconds);
  std::printf("| layout | at rest | CPU %% of a core | wake-ups / s | threads | frames | per thread (CPU, wake-ups) |\n"
              "|---|---|---:|---:|---:|---:|---|\n");
  for (const std::string& layout : layouts) {
    const std::string out = run_child({"--child-idle", layout, std::to_string(seconds), sound ? "1" : "0"});
    std::stringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
      char what[16];
      double cpu = 0, wake = 0, elapsed = 0;
      int threads = 0, frames = 0;
      const size_t bar = line.find(" | ");
      if (std::sscanf(line.c_str(), "idle %15s %lf %lf %d %d %lf", what, &cpu, &wake, &threads, &frames, &elapsed) == 6)
        std::printf("| %s | %s | %.3f | %.1f | %d | %d | %s |\n", layout.c_str(), what, cpu, wake, threads, frames,
                    bar == std::string::npos ? "" : line.substr(bar + 3).c_str());
    }
    std::fflush(stdout);
  }
  return 0;
}

int usage() {
  std::fprintf(stderr, "usage: kelvaro_bench frames|startup|memory|all|callgrind|idle [--layouts a,b] "
                       "[--repeats N] [--floor N] [--runs N] [--seconds N] [--sound on|off] [--window]\n");
  return 2;
}
} // namespace
} // namespace bench

int main(int argc, char** argv) {
  using namespace bench;
  if (argc < 2) return usage();
  // Headless, unless the idle measure is asked for in a window (--window, handed to the child as
  // KELVARO_BENCH_WINDOW): then the environment's video driver opens a real one.
  bool window = std::getenv("KELVARO_BENCH_WINDOW") != nullptr;
  for (int i = 2; i < argc; i++)
    if (std::string(argv[i]) == "--window") window = true;
  if (window) setenv("KELVARO_BENCH_WINDOW", "1", 1);
  else setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // KELVARO_BENCH_MEDIA_LAYER=1: every blit the media layer's own way, for a comparison.
  if (std::getenv("KELVARO_BENCH_MEDIA_LAYER")) fast_blits = false;
  const std::string mode = argv[1];
  // The children: one layout each, in a fresh process.
  if (mode == "--child-frames" && argc == 5) return child_frames(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
  if (mode == "--child-startup" && argc == 4) return child_startup(argv[2], std::atoll(argv[3]));
  if (mode == "--child-decode" && argc == 4) return child_decode(argv[2], argv[3]);
  if (mode == "--child-memory" && argc == 3) return child_memory(argv[2]);
  if (mode == "checksums" && argc == 3) return child_checksums(argv[2]);
  if (mode == "--child-idle" && argc == 5) return child_idle(argv[2], std::atof(argv[3]), argv[4][0] == '1');

  std::string layouts = mode == "callgrind" || mode == "idle" ? "console" : all_layouts;
  int repeats = 5, floor_samples = 20, runs = 9;
  double seconds = 20;
  bool sound = false;
  for (int i = 2; i < argc; i += 2) {
    const std::string opt = argv[i];
    if (opt == "--window") {
      i--;
      continue;
    }
    if (i + 1 >= argc) return usage();
    if (opt == "--layouts") layouts = argv[i + 1];
    else if (opt == "--seconds") seconds = std::max(1.0, std::atof(argv[i + 1]));
    else if (opt == "--sound") sound = std::string(argv[i + 1]) == "on";
    else if (opt == "--repeats") repeats = std::max(1, std::atoi(argv[i + 1]));
    else if (opt == "--floor") floor_samples = std::max(1, std::atoi(argv[i + 1]));
    else if (opt == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
    else return usage();
  }
  char exe[4096];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return 1;
  exe[n] = '\0';
  self_path = exe;
  const std::vector<std::string> list = split_list(layouts);
  if (mode == "callgrind") {
    for (const std::string& l : list)
      if (child_callgrind(l) != 0) return 1;
    return 0;
  }
  if (mode == "frames") return parent_frames(list, repeats, floor_samples);
  if (mode == "startup") return parent_startup(list, runs);
  if (mode == "memory") return parent_memory(list);
  if (mode == "idle") return parent_idle(list, seconds, sound, window);
  if (mode == "all") {
    parent_frames(list, repeats, floor_samples);
    parent_startup(list, runs);
    return parent_memory(list);
  }
  return usage();
}
