// The ways the game ends on a failure: each goes through fatal_exit, which prints one line, closes
// the audio device, the joystick and the media layer, and exits with a non-zero status; and the
// process's standard descriptors, which are made valid before anything else opens a file.
#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>

#include "app/app.h"
#include "audio/audio.h"
#include "core/globals.h"
#include "core/process.h"
#include "core/settings.h"
#include "driver.h"
#include "gfx/display.h"

namespace fs = std::filesystem;
using kelvaro_test::game_driver;
using kelvaro_test::game_folder;

namespace {

// Written by the child's exit handler: what was still open when the process ended.
int report_fd = -1;
void report_what_is_open() {
  char line[64];
  const int n = std::snprintf(line, sizeof line, "audio %d sdl %u\n", audio_is_open() ? 1 : 0,
                              static_cast<unsigned>(SDL_WasInit(SDL_INIT_EVERYTHING)));
  if (report_fd >= 0 && write(report_fd, line, static_cast<size_t>(n)) < 0) _exit(5);
}

SDL_Surface* refuse_every_mode(int, int, int, unsigned) {
  SDL_SetError("the display refuses this mode");
  return nullptr;
}

struct ending {
  int status = -1;
  std::string err;    // all the child wrote on stderr
  std::string report; // what the exit handler found open
};

// Runs body in a child with stderr in a file and an exit handler that reports what is open.
ending run_child(const std::function<void()>& body) {
  ending e;
  char err_name[] = "/tmp/kelvaro-fatal-XXXXXX";
  const int err_fd = mkstemp(err_name);
  int pipe_fds[2];
  if (err_fd < 0 || pipe(pipe_fds) != 0) return e;
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipe_fds[0]);
    dup2(err_fd, 2);
    report_fd = pipe_fds[1];
    std::atexit(report_what_is_open);
    alarm(120); // a start-up that hangs fails the row instead of the whole suite
    body();
    std::exit(0); // the body returned: the game did not end
  }
  close(pipe_fds[1]);
  char buffer[256];
  for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;) e.report.append(buffer, static_cast<size_t>(n));
  close(pipe_fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  e.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::ifstream in(err_name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  // The dummy driver's desktop has 8 bits a pixel, which the game notes in a line of its own.
  e.err = s.str();
  const std::string note = "forced 16 bpp mode\n";
  for (size_t at; (at = e.err.find(note)) != std::string::npos;) e.err.erase(at, note.size());
  close(err_fd);
  std::remove(err_name);
  return e;
}

// A display number no server answers on.
std::string absent_display() {
  for (int n = 4000; n < 4100; n++)
    if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) return ":" + std::to_string(n);
  return ":4099";
}

struct failure_case {
  const char* what;
  std::function<void(game_folder&)> prepare; // in the child, before the game starts
  std::function<void(game_driver&)> after;   // in the child, once the game runs (may be empty)
  int status;
  const char* says; // the start of the one line
};

} // namespace

TEST(Fatal, EveryFailureEndsInOneLineANonZeroStatusAndEverythingClosed) {
  const std::string absent = absent_display();
  const failure_case cases[] = {
      {"no display at all", [](game_folder&) {
         unsetenv("SDL_VIDEODRIVER"); unsetenv("DISPLAY"); unsetenv("WAYLAND_DISPLAY"); },
       nullptr, 1, "No display: neither DISPLAY nor WAYLAND_DISPLAY is set"},
      {"an unknown video driver", [](game_folder&) { setenv("SDL_VIDEODRIVER", "no-such-driver", 1); },
       nullptr, 1, "Couldn't initialize SDL_VIDEO: "},
      {"the X driver forced without a display", [](game_folder&) {
         setenv("SDL_VIDEODRIVER", "x11", 1); unsetenv("DISPLAY"); },
       nullptr, 1, "Couldn't initialize SDL_VIDEO: "},
      {"DISPLAY naming no server", [absent](game_folder&) {
         unsetenv("SDL_VIDEODRIVER"); unsetenv("WAYLAND_DISPLAY"); setenv("DISPLAY", absent.c_str(), 1); },
       nullptr, 1, "Couldn't initialize SDL_VIDEO: "},
      {"a video mode the display refuses", [](game_folder&) { display_set_mode_function(refuse_every_mode); },
       nullptr, 1, "Couldn't set 800x600x16 video mode: the display refuses this mode"},
      {"no gfx.def", [](game_folder& f) { fs::remove(f.media() + "gfx.def"); },
       nullptr, 1, "Couldn't load media/gfx.def"},
      {"a FIFO for gfx.def", [](game_folder& f) {
         fs::remove(f.media() + "gfx.def"); mkfifo((f.media() + "gfx.def").c_str(), 0644); },
       nullptr, 1, "Couldn't load media/gfx.def: not a regular file"},
      {"a media path too long for its buffer", [](game_folder&) {}, nullptr, 1, "The media folder path is longer"},
      {"a full-screen switch neither mode takes", [](game_folder&) {},
       [](game_driver&) {
         display_set_mode_function(refuse_every_mode);
         fullscreen = 1;
         fullscreen_changed = 1;
         save_options(1);
       },
       1, "Couldn't set 800x600x16 video mode: the display refuses this mode"},
  };
  for (const failure_case& c : cases) {
    game_folder folder(kelvaro_test::media_set("desktop"));
    folder.write("opt.tll", "5 8 0 1 1");
    const ending e = run_child([&] {
      setenv("SDL_AUDIODRIVER", "dummy", 1); // the device is open when the game ends
      game_driver d; // (it chooses the dummy drivers where none is chosen yet)
      c.prepare(folder);
      if (std::string(c.what) == "a media path too long for its buffer") {
        app_startup((std::string(300, 'x') + "\\kelvaro").c_str());
        return;
      }
      if (d.start(folder.path()) != 0) return;
      d.step(2);
      if (c.after) c.after(d);
      d.step(2);
    });
    EXPECT_EQ(e.status, c.status) << c.what << ": " << e.err;
    EXPECT_EQ(std::count(e.err.begin(), e.err.end(), '\n'), 1) << c.what << ": " << e.err;
    EXPECT_EQ(e.err.rfind(c.says, 0), 0u) << c.what << ": " << e.err;
    // Closed before the process ended: no audio thread left to run into freed memory.
    EXPECT_EQ(e.report, "audio 0 sdl 0\n") << c.what;
  }
}

// fatal_exit is the only way out besides the end of main: no other exit call in the game.
TEST(Fatal, NoOtherCodeEndsTheProcess) {
  // exit, _exit, quick_exit and abort, but not atexit or fatal_exit.
  const std::regex ends_process(R"((^|[^A-Za-z_])(_?exit|quick_exit|abort)\s*\()");
  const fs::path src = fs::path(KELVARO_SOURCE_DIR) / "src";
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file() || entry.path().filename() == "process.cpp") continue;
    std::ifstream in(entry.path());
    std::string line;
    for (int n = 1; std::getline(in, line); n++)
      EXPECT_FALSE(std::regex_search(line, ends_process)) << entry.path().filename() << ":" << n << ": " << line;
  }
}

TEST(Fatal, ClosedStandardDescriptorsAreOpenedOnDevNull) {
  const ending e = run_child([] {
    close(0);
    close(1);
    close(2);
    make_standard_descriptors_valid();
    for (int fd = 0; fd <= 2; fd++)
      if (fcntl(fd, F_GETFD) == -1) _exit(10 + fd);
    // The next file opened (a display connection, say) never lands on 0, 1 or 2.
    const int next = open("/dev/null", O_RDONLY);
    if (next <= 2) _exit(20);
    struct stat st;
    if (fstat(2, &st) != 0 || !S_ISCHR(st.st_mode)) _exit(21);
    _exit(0);
  });
  EXPECT_EQ(e.status, 0);
}

// The whole program with its standard descriptors closed (kelvaro 2>&-): its message goes nowhere,
// and it still ends with its own status, not an abort.
TEST(Fatal, TheGameWithClosedDescriptorsEndsWithItsOwnStatus) {
  const std::string program = std::string(KELVARO_BINARY_DIR) + "/kelvaro";
  if (!fs::exists(program)) GTEST_SKIP() << "the game is not built";
  game_folder folder(kelvaro_test::media_set("desktop"));
  fs::remove(folder.media() + "gfx.def");
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.path().c_str()) != 0) _exit(30);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    close(0);
    close(1);
    close(2);
    alarm(60);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(31);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

// No sound card: one line says there is no sound and why; loading the effects and tracks, every
// music change and every effect say nothing more, and the game plays on silent.
TEST(NoSound, OneLineAndThenSilence) {
  game_folder folder(kelvaro_test::media_set("desktop"));
  folder.write("opt.tll", "5 8 0 1 1");
  const ending e = run_child([&] {
    setenv("SDL_AUDIODRIVER", "no-such-sound-driver", 1);
    game_driver d;
    if (d.start(folder.path()) != 0) _exit(40);
    d.step(3);
    d.key_press(SDLK_RETURN); // "New game": the play music and the level's effects
    if (!d.run_until([] { return state == "gra"; }, 20)) _exit(41);
    d.step(60);
    d.key_press(SDLK_ESCAPE);
    d.step(20);
    d.stop();
    _exit(audio_is_open() ? 42 : 0);
  });
  EXPECT_EQ(e.status, 0) << e.err;
  EXPECT_EQ(std::count(e.err.begin(), e.err.end(), '\n'), 1) << e.err;
  EXPECT_EQ(e.err.rfind("No sound: ", 0), 0u) << e.err;
}
