// config.tll, opt.tll and cont.tll: reading with defaults and partial reads, writing exact bytes,
// and saving atomically.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "audio/audio.h"
#include "app/app.h"
#include "core/atomic_file.h"
#include "core/globals.h"
#include "core/settings.h"
#include "driver.h"
#include "game/saved_game.h"

using kelvaro_test::game_folder;

namespace {
// Each test sends save_path and data_path to its own fresh media folder and starts at level 1. It
// also installs apply_option_effects, so saving options behaves as it does after start-up.
struct FilesTest : ::testing::Test {
  game_folder folder;
  void SetUp() override {
    save_path = data_path = folder.media();
    current_level = 1;
    options_effects = apply_option_effects; // as start-up installs it
  }
};
} // namespace

// Only a backslash ends the folder. Paths without one, even with forward slashes or empty, give
// plain "media/". Otherwise everything up to the last backslash is kept and "media/" is appended.
TEST(MediaFolder, OnlyTheBackslashSeparates) {
  struct Case { const char* argv0; const char* folder; };
  const Case cases[] = {
      {"./run", "media/"},
      {"/usr/games/kelvaro", "media/"},
      {"C:\\a\\b\\run.exe", "C:\\a\\b\\media/"},
      {"C:\\games\\p\\", "C:\\games\\p\\media/"},
      {"", "media/"},
  };
  for (Case c : cases) {
    std::string folder;
    EXPECT_TRUE(media_folder_from(c.argv0, folder));
    EXPECT_EQ(folder, c.folder) << c.argv0;
  }
}

TEST(MediaFolder, APathThatDoesNotFitIsRefused) {
  std::string folder;
  std::string fits(248, 'x');
  // One more x makes 250 + "media/" = 256 characters, which is refused.
  EXPECT_TRUE(media_folder_from(fits + "\\run", folder)); // 249 + "media/" = 255 characters
  std::string too_long(249, 'x');
  EXPECT_FALSE(media_folder_from(too_long + "\\run", folder));
}

// The four globals are zeroed before each case so that what read_config sets is visible. A missing
// file gives profile 3, scale 1 and 320x240. A scale of 0 or above 8 becomes 1, and a size of 1x1
// or 8000x8000 becomes 320x240. An overlong number stops the read, leaving the profile at 0.
TEST_F(FilesTest, ConfigReading) {
  struct Case {
    const char* name;
    const char* bytes; // nullptr: no file
    int profile, scale_, width, height;
  };
  const Case cases[] = {
      {"missing file plays as the console", nullptr, 3, 1, 320, 240},
      {"desktop", "4 2 800 600", 4, 2, 800, 600},
      {"any white space, trailing text ignored", "1\n1\t240   320 junk", 1, 1, 240, 320},
      {"short file keeps zeros, unusable size replaced", "5 1", 5, 1, 320, 240},
      {"junk", "\x01\x02zz", 0, 1, 320, 240},
      {"zero scale would divide by zero", "3 0 320 240", 3, 1, 320, 240},
      {"huge number stops the read", "99999999999 1 320 240", 0, 1, 320, 240},
      {"8000 x 8000, larger than any screen", "4 1 8000 8000", 4, 1, 320, 240},
      {"1 x 1, with no room for anything", "4 1 1 1", 4, 1, 320, 240},
      {"the largest screen and scale", "4 8 3840 2160", 4, 8, 3840, 2160},
      {"a scale past the largest", "4 9 800 600", 4, 1, 800, 600},
  };
  for (const Case& c : cases) {
    device_profile = scale = cfg_width = cfg_height = 0;
    std::remove((folder.media() + "config.tll").c_str());
    if (c.bytes) folder.write("config.tll", c.bytes);
    // The capture keeps each case's messages off the test output; the text is read and dropped.
    kelvaro_test::stderr_capture err;
    read_config();
    err.text();
    EXPECT_EQ(device_profile, c.profile) << c.name;
    EXPECT_EQ(scale, c.scale_) << c.name;
    EXPECT_EQ(cfg_width, c.width) << c.name;
    EXPECT_EQ(cfg_height, c.height) << c.name;
  }
}

TEST_F(FilesTest, MissingConfigIsReportedInOneLine) {
  kelvaro_test::stderr_capture err;
  read_config();
  std::string text = err.text();
  EXPECT_NE(text.find("config.tll"), std::string::npos);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
}

// The defaults are 5 8 0 0 1, and values are kept without range checks. Reading stops at the first
// unreadable token: "3 4 1 x 0" keeps 3, 4, 1 and defaults the rest. An overlong second number
// keeps only the 1 before it.
TEST_F(FilesTest, OptionsReading) {
  struct Case {
    const char* name;
    const char* bytes; // nullptr: no file
    int music, sfx, full, fades, sound;
  };
  const Case cases[] = {
      {"missing file gives the defaults", nullptr, 5, 8, 0, 0, 1},
      {"two numbers", "2 7", 2, 7, 0, 0, 1},
      {"all five", "1 2 1 1 0", 1, 2, 1, 1, 0},
      {"out of range kept as read", "12 -3 7 9 5", 12, -3, 7, 9, 5},
      {"junk after the third", "3 4 1 x 0", 3, 4, 1, 0, 1},
      {"junk first", "abc", 5, 8, 0, 0, 1},
      {"empty", "", 5, 8, 0, 0, 1},
      {"a number longer than an int", "1 123456789012345 1 1 0", 1, 8, 0, 0, 1},
  };
  for (const Case& c : cases) {
    std::remove((folder.media() + "opt.tll").c_str());
    if (c.bytes) folder.write("opt.tll", c.bytes);
    kelvaro_test::stderr_capture err;
    read_options();
    err.text();
    EXPECT_EQ(music_vol, c.music) << c.name;
    EXPECT_EQ(sfx_vol, c.sfx) << c.name;
    EXPECT_EQ(fullscreen, c.full) << c.name;
    EXPECT_EQ(fades_off, c.fades) << c.name;
    EXPECT_EQ(sound_on, c.sound) << c.name;
  }
}

// A folder or a FIFO in place of a settings file: the defaults, one line, and no wait for a
// writer that never comes.
TEST_F(FilesTest, AnythingButARegularFileGivesTheDefaultsAndOneLine) {
  struct Case {
    const char* name;
    void (*read)();
    std::string (*check)();
  };
  const Case cases[] = {
      {"opt.tll", read_options, [] { return std::to_string(music_vol) + " " + std::to_string(sound_on); }},
      {"cont.tll", read_saved_game, [] { return std::to_string(current_level); }},
      {"config.tll", read_config, [] { return std::to_string(cfg_width) + "x" + std::to_string(cfg_height); }},
  };
  const char* expected[] = {"5 1", "1", "320x240"};
  int i = 0;
  for (const Case& c : cases) {
    for (bool fifo : {false, true}) {
      const std::string path = folder.media() + c.name;
      std::filesystem::remove(path);
      if (fifo) ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
      else ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
      // The globals are set away from their defaults first, so each check shows that the reader
      // applied defaults. The exception is current_level: its expected 1 only shows that it stayed
      // 1.
      music_vol = 2, sound_on = 0, current_level = 1, cfg_width = 0, cfg_height = 0;
      kelvaro_test::stderr_capture err;
      c.read();
      const std::string text = err.text();
      EXPECT_EQ(c.check(), expected[i]) << c.name << (fifo ? " FIFO" : " folder");
      EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
      EXPECT_NE(text.find("not a regular file"), std::string::npos) << text;
      std::filesystem::remove(path);
    }
    i++;
  }
}

// The default file is nine bytes: "5 8 0 0 1" with no trailing newline.
TEST_F(FilesTest, DefaultOptionsAreNineBytesAndRoundTrip) {
  read_options();
  save_options(1);
  EXPECT_EQ(folder.read("opt.tll"), "5 8 0 0 1");
  music_vol = 3, sfx_vol = 0, fullscreen = 1, fades_off = 1, sound_on = 0;
  save_options(1);
  EXPECT_EQ(folder.read("opt.tll"), "3 0 1 1 0");
  read_options();
  EXPECT_EQ(music_vol, 3);
  EXPECT_EQ(sfx_vol, 0);
  EXPECT_EQ(fullscreen, 1);
  EXPECT_EQ(fades_off, 1);
  EXPECT_EQ(sound_on, 0);
}

TEST_F(FilesTest, SaveOptionsWithSoundOff) {
  // Leaving the options switches the sound on: the file says so, so the next start plays too.
  struct Case { int keep_sound, sound_after, music_level_after; const char* file; };
  // With keep_sound 0, the file and sound_on both turn sound on, and music_level becomes 48, the
  // mapping of music_vol 3. With keep_sound 1, sound stays off and music_level stays 0.
  for (Case c : {Case{0, 1, 48, "3 8 0 0 1"}, Case{1, 0, 0, "3 8 0 0 0"}}) {
    music_vol = 3, sfx_vol = 8, fullscreen = 0, fades_off = 0, sound_on = 0;
    set_volumes(0, 0);
    save_options(c.keep_sound);
    EXPECT_EQ(folder.read("opt.tll"), c.file) << c.keep_sound;
    EXPECT_EQ(sound_on, c.sound_after) << c.keep_sound;
    EXPECT_EQ(music_level, c.music_level_after) << c.keep_sound;
  }
}

TEST_F(FilesTest, VolumeMapping) {
  struct Case { int level, mixer; };
  // The mapping is linear at 16 per step, e.g. 5 to 80, capped at 128 from level 8 up. Negative
  // levels give 0, and INT_MAX must not overflow past the cap.
  for (Case c : {Case{0, 0}, Case{5, 80}, Case{8, 128}, Case{12, 128}, Case{-3, 0},
                 Case{2147483647, 128}})
    EXPECT_EQ(volume_of(c.level), c.mixer) << c.level;
}

// Only 1 to 80 are taken, after leading white space. Zero, 81, negatives, junk and an overlong
// number all leave level 1.
TEST_F(FilesTest, SavedGameReading) {
  struct Case { const char* name; const char* bytes; int level; };
  const Case cases[] = {
      {"missing", nullptr, 1}, {"37", "37", 37}, {"leading space", "  12\n", 12},
      {"junk", "xyz", 1}, {"zero", "0", 1}, {"81", "81", 1}, {"negative", "-5", 1},
      {"80", "80", 80}, {"huge", "999999999999999", 1},
  };
  for (const Case& c : cases) {
    current_level = 1;
    std::remove((folder.media() + "cont.tll").c_str());
    if (c.bytes) folder.write("cont.tll", c.bytes);
    read_saved_game();
    EXPECT_EQ(current_level, c.level) << c.name;
  }
}

TEST_F(FilesTest, SavedGameWritesTheBareNumber) {
  current_level = 13;
  write_saved_game();
  EXPECT_EQ(folder.read("cont.tll"), "13");
}

// stderr is flushed before fork so buffered text is not written twice. The child ignores SIGXFSZ
// so that an oversized write fails instead of killing it. Its exit status 3 means the limit could
// not be set, and 4 means write_file_atomically reported success.
TEST_F(FilesTest, AFailedSaveLeavesTheOldFileWhole) {
  folder.write("cont.tll", "37");
  // In a child whose files may not grow past one byte, as on a full disk: the temporary file
  // cannot be written, so the rename never happens. (Its messages go to a pipe, which no file
  // size limit binds.)
  int err_pipe[2];
  ASSERT_EQ(pipe(err_pipe), 0);
  std::fflush(stderr);
  const pid_t pid = fork();
  if (pid == 0) {
    close(err_pipe[0]);
    dup2(err_pipe[1], 2);
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {1, 1};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
    current_level = 38;
    write_saved_game();
    std::fflush(stderr);
    _exit(write_file_atomically(folder.media() + "cont.tll", "99") ? 4 : 0);
  }
  // The parent closes its write end so that read reaches end of file once the child exits.
  close(err_pipe[1]);
  std::string err;
  char buffer[512];
  for (ssize_t n; (n = read(err_pipe[0], buffer, sizeof buffer)) > 0;) err.append(buffer, static_cast<size_t>(n));
  close(err_pipe[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_NE(err.find("cont.tll"), std::string::npos) << err;
  EXPECT_EQ(folder.read("cont.tll"), "37");
  // Nothing is left behind but the file itself.
  size_t files = 0;
  // Exactly one regular file must remain, so the failed save left no temporary file next to
  // cont.tll.
  for (const auto& e : std::filesystem::directory_iterator(folder.media())) files += e.is_regular_file();
  EXPECT_EQ(files, 1u);
}
