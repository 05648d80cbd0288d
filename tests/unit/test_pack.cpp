// The resource pack: reading gfx.def, finding names (a name not in the index is not found),
// reading entries out of gfx.pak, and refusing entries that do not lie inside it.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <memory>
#include <string>

#include "gfx/pack.h"
#include "gfx/sprite.h"
#include "gfx_fixtures.h"

using gfx_test::scratch_dir;
using gfx_test::write_file;

namespace {

// A pack object of its own for each test, zeroed like the global one at start.
std::unique_ptr<resource_pack> fresh_pack() { return std::unique_ptr<resource_pack>(new resource_pack()); }

// 150 bytes: entry a is bytes 0..99, entry b bytes 100..149, each byte telling its position.
std::string numbered_bytes(int n) {
  std::string bytes;
  for (int i = 0; i < n; i++) bytes += static_cast<char>(i);
  return bytes;
}

std::string entry_bytes(const resource_pack& p, const char* name) {
  int size = -1;
  unsigned char* data = p.ReadEntry(name, &size);
  if (!data) return "<none>";
  std::string bytes(reinterpret_cast<char*>(data), static_cast<size_t>(size));
  delete[] data;
  return bytes;
}

class PackTest : public ::testing::Test {
protected:
  scratch_dir dir;
  std::unique_ptr<resource_pack> p = fresh_pack();

  void load(const std::string& index, const std::string& data = numbered_bytes(150)) {
    write_file(dir.file("gfx.def"), index);
    write_file(dir.file("gfx.pak"), data);
    p->LoadIndex(dir.path().c_str(), "gfx.pak", "gfx.def");
  }
};

TEST_F(PackTest, EntriesAreReadFromTheirOffsetAndUnknownNamesAreRefused) {
  load("a.jpg 0 100\nb.jpg 100 50\nend\n");
  ASSERT_EQ(p->count, 2);
  EXPECT_EQ(std::string(p->def_path), dir.path() + "gfx.def");
  EXPECT_EQ(std::string(p->pak_path), dir.path() + "gfx.pak");
  const std::string all = numbered_bytes(150);
  EXPECT_EQ(entry_bytes(*p, "a.jpg"), all.substr(0, 100));
  EXPECT_EQ(entry_bytes(*p, "b.jpg"), all.substr(100, 50));
  int size = -1;
  EXPECT_EQ(p->ReadEntry("c.jpg", &size), nullptr);
  EXPECT_EQ(size, 0);
  EXPECT_STREQ(SDL_GetError(), "not in the resource pack's index");
}

TEST_F(PackTest, LookupRules) {
  struct lookup_case {
    const char* index;
    const char* name;
    int expected_count;
    int expected_entry;
  };
  const lookup_case cases[] = {
      // The end word alone: no entries, pictures come from plain files.
      {"end\n", "a.jpg", 0, -1},
      // One entry answers its own name only.
      {"only.jpg 0 10 end", "anything.bmp", 1, -1},
      {"only.jpg 0 10 end", "only.jpg", 1, 0},
      // Names are compared exactly: Intro.jpg is not intro.jpg, in the last entry too.
      {"Intro.jpg 0 10\nlast.jpg 10 5\nend", "intro.jpg", 2, -1},
      {"first.jpg 0 10\nIntro.jpg 10 5\nend", "intro.jpg", 2, -1},
      {"first.jpg 0 10\nIntro.jpg 10 5\nend", "Intro.jpg", 2, 1},
      {"first.jpg 0 10\nIntro.jpg 10 5\nend", "first.jpg", 2, 0},
      // Line structure does not matter; tabs and line ends separate words alike.
      {"a.jpg\t0\n100 b.jpg 100\t50 end", "a.jpg", 2, 0},
  };
  for (const lookup_case& c : cases) {
    SCOPED_TRACE(c.index);
    load(c.index);
    EXPECT_EQ(p->count, c.expected_count);
    EXPECT_EQ(p->FindEntry(c.name), c.expected_entry);
  }
}

TEST_F(PackTest, EndWordTakesTwoNumbersAndNothingAfterThem) {
  load("a.jpg 0 10\nend 5 6\nlater.jpg 40 50\n");
  EXPECT_EQ(p->count, 1);
  EXPECT_STREQ(p->entries[1].name, "end");
  EXPECT_EQ(p->entries[1].offset, 5);
  EXPECT_EQ(p->entries[1].size, 6);
  // The text after the terminator is never read into an entry.
  EXPECT_STREQ(p->entries[2].name, "");
  EXPECT_EQ(p->entries[2].offset, 0);
}

TEST_F(PackTest, IndexWithoutEndWordCountsAThousandEntries) {
  load("a.jpg 0 10\nb.jpg 10 20\n");
  EXPECT_EQ(p->count, 1000);
  EXPECT_STREQ(p->entries[1].name, "b.jpg");
  // Past the end of the file names stay empty and numbers keep their earlier (zero) values.
  EXPECT_STREQ(p->entries[2].name, "");
  EXPECT_EQ(p->entries[999].size, 0);
}

TEST_F(PackTest, OverlongNameIsCutToItsSlotAndTheNumbersStillBelongToIt) {
  const std::string long_name(50, 'n');
  load(long_name + " 3 4\nb.jpg 7 8\nend\n");
  ASSERT_EQ(p->count, 2);
  EXPECT_EQ(std::string(p->entries[0].name), long_name.substr(0, 31));
  EXPECT_EQ(p->entries[0].offset, 3);
  EXPECT_EQ(p->entries[0].size, 4);
  EXPECT_STREQ(p->entries[1].name, "b.jpg");
  EXPECT_EQ(p->entries[1].offset, 7);
}

TEST_F(PackTest, EntriesOutsideThePackAreRefused) {
  struct bad_case {
    const char* index;
    const char* why;
  };
  const bad_case cases[] = {
      {"x.jpg -1 10\nend", "negative offset"},
      {"x.jpg 0 -5\nend", "negative size"},
      {"x.jpg 100 51\nend", "one byte past the end"},
      {"x.jpg 151 0\nend", "offset past the end"},
      {"x.jpg 2000000000 2000000000\nend", "offset and size beyond any file"},
  };
  for (const bad_case& c : cases) {
    SCOPED_TRACE(c.why);
    load(c.index);
    int size = 123;
    EXPECT_EQ(p->ReadEntry("x.jpg", &size), nullptr);
    EXPECT_EQ(size, 0);
  }
  // The very last byte is still inside.
  load("x.jpg 100 50\nend");
  EXPECT_EQ(entry_bytes(*p, "x.jpg").size(), 50u);
  load("x.jpg 150 0\nend");
  EXPECT_EQ(entry_bytes(*p, "x.jpg"), "");
}

TEST_F(PackTest, MissingDataFileRefusesEveryEntry) {
  write_file(dir.file("gfx.def"), "a.jpg 0 10\nend\n");
  p->LoadIndex(dir.path().c_str(), "gfx.pak", "gfx.def");
  int size = 5;
  EXPECT_EQ(p->ReadEntry("a.jpg", &size), nullptr);
  EXPECT_NE(std::string(SDL_GetError()).find("gfx.pak"), std::string::npos);
}

TEST_F(PackTest, OverlongDataPathRefusesEntriesWithoutOverflow) {
  write_file(dir.file("gfx.def"), "a.jpg 0 10\nend\n");
  const std::string long_name(300, 'p');
  ::testing::internal::CaptureStderr();
  p->LoadIndex(dir.path().c_str(), long_name.c_str(), "gfx.def");
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("path too long"), std::string::npos);
  EXPECT_EQ(p->count, 1);
  EXPECT_STREQ(p->pak_path, "");
  int size = 0;
  EXPECT_EQ(p->ReadEntry("a.jpg", &size), nullptr);
}

using PackDeathTest = PackTest;

TEST_F(PackDeathTest, MissingIndexEndsTheGameWithStatusOne) {
  const std::string expected = "Couldn't load " + dir.path() + "gfx.def";
  EXPECT_EXIT(p->LoadIndex(dir.path().c_str(), "gfx.pak", "gfx.def"), ::testing::ExitedWithCode(1), expected);
}

TEST_F(PackDeathTest, OverlongIndexPathEndsTheGameWithStatusOne) {
  const std::string long_name(300, 'd');
  EXPECT_EXIT(p->LoadIndex(dir.path().c_str(), "gfx.pak", long_name.c_str()), ::testing::ExitedWithCode(1),
              "path too long");
}

// Pictures out of the pack, through the global pack object that sprites read.
class PackedPictureTest : public ::testing::Test {
protected:
  scratch_dir dir;
  void SetUp() override { gfx_test::open_test_display(); }
  void TearDown() override { pack.count = 0; }
};

TEST_F(PackedPictureTest, SpriteDecodesItsEntryFromMemory) {
  gfx_test::save_plain_bmp(dir.file("small.bmp"), 7, 5, 0x00ff00);
  gfx_test::save_plain_bmp(dir.file("large.bmp"), 11, 9, 0x0000ff);
  const std::string small = gfx_test::read_file(dir.file("small.bmp"));
  const std::string large = gfx_test::read_file(dir.file("large.bmp"));
  write_file(dir.file("gfx.pak"), "junk" + small + large);
  write_file(dir.file("gfx.def"), "a.jpg 4 " + std::to_string(small.size()) + "\nb.jpg " +
                                      std::to_string(4 + small.size()) + " " + std::to_string(large.size()) +
                                      "\nend\n");
  // The plain files are gone: only the pack can deliver the pictures.
  std::remove(dir.file("small.bmp").c_str());
  std::remove(dir.file("large.bmp").c_str());
  pack.LoadIndex(dir.path().c_str(), "gfx.pak", "gfx.def");
  sprite s;
  ASSERT_EQ(s.Load(dir.path().c_str(), "a.jpg", 0, 0), 0);
  EXPECT_EQ(s.w, 7);
  EXPECT_EQ(s.h, 5);
  ASSERT_EQ(s.Load(dir.path().c_str(), "b.jpg", 0, 0), 0);
  EXPECT_EQ(s.w, 11);
  // A name not in the index is one line naming it; the picture in hand stays.
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(s.Load(dir.path().c_str(), "intro.jpg", 0, 0), -1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Couldn't load intro.jpg: not in the resource pack's index\n");
  EXPECT_EQ(s.w, 11);
}

TEST_F(PackedPictureTest, RefusedEntryFailsTheLoadWithTheSpritesMessageAndKeepsThePicture) {
  gfx_test::save_plain_bmp(dir.file("ok.bmp"), 6, 4, 0xff0000);
  const std::string ok = gfx_test::read_file(dir.file("ok.bmp"));
  write_file(dir.file("gfx.pak"), ok);
  write_file(dir.file("gfx.def"), "ok.jpg 0 " + std::to_string(ok.size()) + "\nbad.jpg 0 " +
                                      std::to_string(ok.size() + 1) + "\nend\n");
  pack.LoadIndex(dir.path().c_str(), "gfx.pak", "gfx.def");
  sprite s;
  ASSERT_EQ(s.Load(dir.path().c_str(), "ok.jpg", 0, 0), 0);
  SDL_Surface* before = s.surface;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(s.Load(dir.path().c_str(), "bad.jpg", 0, 0), -1);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.rfind("Couldn't load bad.jpg: ", 0), 0u) << err;
  EXPECT_EQ(err.back(), '\n');
  EXPECT_EQ(s.surface, before);
  EXPECT_EQ(s.w, 6);
}

TEST_F(PackedPictureTest, EntryThatIsNoPictureFailsToDecode) {
  write_file(dir.file("gfx.pak"), std::string(64, 'x'));
  write_file(dir.file("gfx.def"), "a.jpg 0 64\nend\n");
  pack.LoadIndex(dir.path().c_str(), "gfx.pak", "gfx.def");
  sprite s;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(s.Load(dir.path().c_str(), "a.jpg", 0, 0), -1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr().rfind("Couldn't load a.jpg: ", 0), 0u);
  EXPECT_EQ(s.surface, nullptr);
}

} // namespace
