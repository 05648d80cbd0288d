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
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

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

size_t files_in(const std::string& dir) {
  size_t n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) n += e.is_regular_file() || e.is_symlink();
  return n;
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
  EXPECT_EQ(files_in(folder.media()), 2u) << "a temporary file was left behind";
  EXPECT_EQ(count_of(err, "opt.tll"), 1) << err;
  EXPECT_EQ(count_of(err, "cont.tll"), 1) << err;
  EXPECT_EQ(count_of(err, "\n"), 2) << err;
}

// The whole game on the shipped media where no save can be written (in a child whose files may
// not grow at all, as on a full disk; for a player who is not root the folder is also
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
  chmod(folder.media().c_str(), 0555);

  std::string err;
  const int code = run_in_child(
      [&] {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {0, 0}; // not even the one byte of "2"
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 20;
        kelvaro_test::game_driver d;
        auto press = [&](int sym) {
          d.key_press(sym);
          d.step(2);
        };
        if (d.start(folder.path()) != 0) return 21;
        d.step();
        for (int visit = 0; visit < 2; visit++) {
          for (int i = 0; i < 3; i++) press(SDLK_DOWN); // the menu's "Options"
          press(SDLK_RETURN);
          if (state != "options") return 22;
          for (int i = 0; i < 3; i++) press(SDLK_DOWN); // the options' "Exit" saves opt.tll
          press(SDLK_RETURN);
          if (state != "intro") return 23;
          d.step(2);
        }
        press(SDLK_DOWN); // "Continue"
        press(SDLK_RETURN);
        for (int level = 1; level <= 2; level++) {
          if (state != "gra" || current_level != level) return 24;
          if (!d.run_until([] { return phase == "faza6"; }, 200)) return 25;
          d.key_press(SDLK_RIGHT); // onto the goal: the level is done and both files are saved
          if (!d.run_until([=] { return current_level == level + 1; }, 40)) return 26;
          d.step(2);
        }
        d.step(10);
        if (state != "gra") return 27;
        d.stop();
        return 0;
      },
      err);
  chmod(folder.media().c_str(), 0755);
  EXPECT_EQ(code, 0) << err;
  EXPECT_EQ(count_of(err, "opt.tll"), 1) << err;
  EXPECT_EQ(count_of(err, "cont.tll"), 1) << err;
  EXPECT_EQ(folder.read("opt.tll"), "5 8 0 1 1");
  EXPECT_EQ(folder.read("cont.tll"), "1");
}

// Two copies of the game saving in one folder at once, and a third reading: every read finds one
// of the two saves whole, never an empty file or a level neither wrote.
TEST(CrashSave, TwoCopiesSavingAtOnceNeverShowAReaderEmptyOrForeignContent) {
  game_folder folder;
  const std::string path = folder.media() + "cont.tll";
  save_path = folder.media();
  current_level = 12;
  write_saved_game();
  struct shared {
    volatile int stop;
    volatile long saves[2];
  };
  auto* board = static_cast<shared*>(
      mmap(nullptr, sizeof(shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(board, MAP_FAILED);
  board->stop = 0;
  const int levels[2] = {12, 7}; // "12" and "7": a torn or mixed file is neither
  pid_t writers[2];
  for (int w = 0; w < 2; w++) {
    writers[w] = fork();
    if (writers[w] == 0) {
      current_level = levels[w];
      while (!board->stop && board->saves[w] < 20000) {
        write_saved_game();
        board->saves[w]++;
      }
      _exit(0);
    }
  }
  long reads = 0, empty = 0, missing = 0, foreign = 0;
  std::string seen_foreign;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while ((board->saves[0] < 2000 || board->saves[1] < 2000) && std::chrono::steady_clock::now() < give_up) {
    const std::string text = file_text(path);
    reads++;
    if (text == "<missing>") missing++;
    else if (text.empty()) empty++;
    else if (text != "12" && text != "7") {
      foreign++;
      seen_foreign = text;
    }
  }
  board->stop = 1;
  for (pid_t p : writers) waitpid(p, nullptr, 0);
  std::printf("%ld and %ld saves, %ld reads\n", board->saves[0], board->saves[1], reads);
  // 2,000 saves each on a quiet machine; a loaded one (or the sanitizer build) may reach fewer in
  // the minute, and a few hundred still overlap thousands of times.
  EXPECT_GE(board->saves[0], 200);
  EXPECT_GE(board->saves[1], 200);
  EXPECT_EQ(empty, 0);
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(foreign, 0) << "for example \"" << seen_foreign << "\"";
  EXPECT_EQ(files_in(folder.media()), 1u) << "temporary files were left behind";
  munmap(board, sizeof(shared));
}

// Names planted beside the saves: a link at the old fixed temporary name pointing at another
// file, the save files themselves as links, and a leftover temporary nobody may write. Saving
// never writes through a link and never fails because of them.
TEST(CrashSave, PlantedLinksAreNeverWrittenThrough) {
  game_folder folder;
  game_folder elsewhere;
  save_path = folder.media();
  elsewhere.write("victim", "not the game's");
  const std::string victim = elsewhere.media() + "victim";
  ASSERT_EQ(symlink(victim.c_str(), (folder.media() + "opt.tll.tmp").c_str()), 0);
  ASSERT_EQ(symlink(victim.c_str(), (folder.media() + "cont.tll").c_str()), 0);
  folder.write("cont.tll.tmp", "left over");
  chmod((folder.media() + "cont.tll.tmp").c_str(), 0);
  apply(new_save);
  kelvaro_test::stderr_capture capture;
  save_options(1);
  write_saved_game();
  EXPECT_EQ(capture.text(), "");
  EXPECT_EQ(elsewhere.read("victim"), "not the game's");
  EXPECT_EQ(folder.read("opt.tll"), new_save.options_file);
  EXPECT_EQ(folder.read("cont.tll"), new_save.level_file);
  struct stat st;
  ASSERT_EQ(lstat((folder.media() + "cont.tll").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode)) << "the link itself is replaced by the saved file";
}
