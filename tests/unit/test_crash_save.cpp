// Saving opt.tll and cont.tll survives the process being killed at any moment, a full disk and a
// folder that cannot be written: each file holds the old or the new content, never a mix or nothing,
// and a save that fails is reported once while the game goes on.
#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/atomic_file.h"
#include "core/globals.h"
#include "core/settings.h"
#include "driver.h"
#include "game/saved_game.h"

using kelvaro_test::game_folder;

namespace {

// The two alternating contents differ in length, so that a torn write cannot pass for either.
struct save_content {
  int music, sfx, full, fades, sound, level;
  const char* options_file;
  const char* level_file;
};
const save_content old_save = {1, 2, 0, 0, 1, 9, "1 2 0 0 1", "9"};
const save_content new_save = {123456, 7, 1, 1, 0, 80, "123456 7 1 1 0", "80"};

void apply(const save_content& c) {
  music_vol = c.music, sfx_vol = c.sfx, fullscreen = c.full, fades_off = c.fades;
  sound_on = c.sound, current_level = c.level;
  fullscreen_changed = 0;
}

void save_both(const save_content& c) {
  apply(c);
  save_options(1);
  write_saved_game();
}

// What the saving child tells the parent, in memory shared across the fork.
struct save_progress {
  volatile long saves;   // complete save_options + write_saved_game pairs
  volatile int in_save;  // 1 while the child is inside one of them
};

std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool child_running(pid_t pid) {
  int status;
  return waitpid(pid, &status, WNOHANG) == 0;
}

// Runs body in a child process with its standard error stream on a pipe (a pipe, unlike a file,
// is not bound by a file size limit); returns the child's exit status and what it wrote there.
template <class Body> int run_in_child(Body body, std::string& err) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  std::fflush(stdout);
  std::fflush(stderr);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    dup2(fds[1], 2);
    int code = body();
    std::fflush(stderr);
    _exit(code);
  }
  close(fds[1]);
  err.clear();
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) err.append(buffer, n);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

long count_of(const std::string& text, const std::string& word) {
  long n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) n++;
  return n;
}

} // namespace

TEST(CrashSave, KilledAtAnyMomentLeavesTheOldOrTheNewFile) {
  game_folder folder;
  save_path = data_path = folder.media();
  const std::string opt = folder.media() + "opt.tll", cont = folder.media() + "cont.tll";
  void* shared = mmap(nullptr, sizeof(save_progress), PROT_READ | PROT_WRITE,
                      MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(shared, MAP_FAILED);
  save_progress* progress = static_cast<save_progress*>(shared);

  std::mt19937 rng(20240611);
  const int kills = 200;
  int inside_a_save = 0, torn = 0;
  for (int k = 0; k < kills; k++) {
    save_both(k % 2 ? new_save : old_save);
    progress->saves = 0;
    progress->in_save = 0;
    // The kill comes after a random number of whole saves plus a random stretch of busy work,
    // so that it lands anywhere: between saves, inside a write, between write and rename.
    const long after_saves = static_cast<long>(rng() % 4);
    const long spin = static_cast<long>(rng() % 400000);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      for (long i = 0; i < 100000; i++) {
        progress->in_save = 1;
        save_both(i % 2 ? old_save : new_save);
        progress->in_save = 0;
        progress->saves = i + 1;
      }
      _exit(0);
    }
    for (long polls = 0; progress->saves < after_saves && polls < 50000000; polls++) {
      if (polls % 1024 == 0 && !child_running(pid)) break;
    }
    for (volatile long i = 0; i < spin; i = i + 1) {
    }
    if (progress->in_save) inside_a_save++;
    kill(pid, SIGKILL);
    int status;
    waitpid(pid, &status, 0);

    const std::string o = file_text(opt), c = file_text(cont);
    const bool opt_whole = o == old_save.options_file || o == new_save.options_file;
    const bool cont_whole = c == old_save.level_file || c == new_save.level_file;
    if (!opt_whole || !cont_whole) torn++;
    EXPECT_TRUE(opt_whole) << "kill " << k << ": opt.tll holds \"" << o << "\"";
    EXPECT_TRUE(cont_whole) << "kill " << k << ": cont.tll holds \"" << c << "\"";
    // And the game reads back what it wrote.
    read_options();
    EXPECT_TRUE(music_vol == old_save.music || music_vol == new_save.music) << "kill " << k;
    current_level = 1;
    read_saved_game();
    EXPECT_TRUE(current_level == old_save.level || current_level == new_save.level) << "kill " << k;
  }
  munmap(shared, sizeof(save_progress));
  std::printf("%d kills, %d of them inside a save, %d torn files\n", kills, inside_a_save, torn);
  // The kill must have hit saves in progress often enough for the test to mean something.
  EXPECT_GT(inside_a_save, kills / 10);
}

TEST(CrashSave, AFullDiskKeepsTheOldFilesAndIsReportedOncePerFile) {
  game_folder folder;
  save_path = data_path = folder.media();
  save_both(old_save);
  std::string err;
  int code = run_in_child(
      [] {
        // A file size limit of one byte: every save runs out of room after its first byte,
        // as on a full disk (EFBIG in place of ENOSPC).
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {1, 1};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
        for (int i = 0; i < 5; i++) save_both(i % 2 ? old_save : new_save);
        return 0;
      },
      err);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(folder.read("opt.tll"), old_save.options_file);
  EXPECT_EQ(folder.read("cont.tll"), old_save.level_file);
  EXPECT_FALSE(folder.exists("opt.tll.tmp"));
  EXPECT_FALSE(folder.exists("cont.tll.tmp"));
  EXPECT_EQ(count_of(err, "opt.tll"), 1) << err;
  EXPECT_EQ(count_of(err, "cont.tll"), 1) << err;
  EXPECT_EQ(count_of(err, "\n"), 2) << err;
}

// The browser build keeps every save in the page's storage as well, through a file keeper: it is
// handed each save once the file is whole, and storage that refuses a save makes that save a
// failure, reported once per file as a full disk is.
TEST(CrashSave, AFileKeeperSeesEachWholeSaveAndItsRefusalIsReportedOncePerFile) {
  game_folder folder;
  save_path = data_path = folder.media();
  static std::vector<std::string> kept; // path, bytes, path, bytes...
  std::string err;
  int code = run_in_child(
      [] {
        set_file_keeper([](const std::string& path, const std::string& bytes) {
          std::ifstream file(path, std::ios::binary);
          std::string on_disk((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
          kept.push_back(path);
          kept.push_back(on_disk == bytes ? bytes : "<not yet on disk>");
          return true;
        });
        save_both(new_save);
        const std::vector<std::string> expected = {save_path + "opt.tll", new_save.options_file,
                                                   save_path + "cont.tll", new_save.level_file};
        if (kept != expected) return 4;
        set_file_keeper([](const std::string&, const std::string&) { return false; });
        for (int i = 0; i < 3; i++) save_both(i % 2 ? old_save : new_save);
        set_file_keeper(nullptr);
        return 0;
      },
      err);
  EXPECT_EQ(code, 0) << "the keeper was not handed exactly the two saves as written";
  EXPECT_EQ(count_of(err, "opt.tll"), 1) << err;
  EXPECT_EQ(count_of(err, "cont.tll"), 1) << err;
  EXPECT_EQ(count_of(err, "\n"), 2) << err;
}

// The whole game on the shipped media with a media folder it cannot write to (the temporary
// files the saves go through are folders; for a player who is not root the folder is also made
// read-only): leaving the options twice and finishing two levels reports each file once, and the
// game plays on with the old files untouched.
TEST(CrashSave, AnUnwritableMediaFolderIsReportedOnceAndTheGamePlaysOn) {
  game_folder folder(kelvaro_test::media_set("desktop"));
  // Two levels of one step each: the start, and the goal to its right.
  std::string levels(8000, '\0');
  for (int level = 0; level < 2; level++) {
    levels[level * 100 + 0] = 14;
    levels[level * 100 + 1] = 15;
  }
  folder.write("level.txt", levels);
  folder.write("opt.tll", "5 8 0 1 1"); // fades off: every screen is up in its first frame
  folder.write("cont.tll", "1");
  mkdir((folder.media() + "opt.tll.tmp").c_str(), 0755);
  mkdir((folder.media() + "cont.tll.tmp").c_str(), 0755);
  chmod(folder.media().c_str(), 0555);

  kelvaro_test::game_driver d;
  auto press = [&](int sym) {
    d.key_press(sym);
    d.step(2);
  };
  std::string err;
  {
    kelvaro_test::stderr_capture capture;
    ASSERT_EQ(d.start(folder.path()), 0);
    d.step();
    for (int visit = 0; visit < 2; visit++) {
      for (int i = 0; i < 3; i++) press(SDLK_DOWN); // the menu's "Options"
      press(SDLK_RETURN);
      ASSERT_EQ(state, "options");
      for (int i = 0; i < 3; i++) press(SDLK_DOWN); // the options' "Exit" saves opt.tll
      press(SDLK_RETURN);
      ASSERT_EQ(state, "intro");
      d.step(2);
    }
    press(SDLK_DOWN); // "Continue"
    press(SDLK_RETURN);
    for (int level = 1; level <= 2; level++) {
      ASSERT_EQ(state, "gra");
      ASSERT_EQ(current_level, level);
      ASSERT_TRUE(d.run_until([] { return phase == "faza6"; }, 200));
      d.key_press(SDLK_RIGHT); // onto the goal: the level is done and both files are saved
      ASSERT_TRUE(d.run_until([=] { return current_level == level + 1; }, 40));
      d.step(2);
    }
    d.step(10);
    EXPECT_EQ(state, "gra");
    d.stop();
    err = capture.text();
  }
  chmod(folder.media().c_str(), 0755);
  EXPECT_EQ(count_of(err, "opt.tll"), 1) << err;
  EXPECT_EQ(count_of(err, "cont.tll"), 1) << err;
  EXPECT_EQ(folder.read("opt.tll"), "5 8 0 1 1");
  EXPECT_EQ(folder.read("cont.tll"), "1");
}
