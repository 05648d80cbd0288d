// A level's pictures decoded a few rows at a time give the very pixels of loading them whole:
// every group picture of every shipped set, from the pack and from plain files, in steps of
// several sizes; damaged JPEG files end the same way both ways; other pictures are left to the
// whole loading.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "driver.h"
#include "gfx/fast_blit.h"
#include "gfx/pack.h"
#include "gfx/sprite.h"
#include "gfx/stepped_picture.h"
#include "gfx_fixtures.h"

namespace {

// The number of pixels where two 16-bit pictures differ (-1: of different sizes).
int differences(SDL_Surface* a, SDL_Surface* b) {
  if (a->w != b->w || a->h != b->h || a->format->BytesPerPixel != 2 || b->format->BytesPerPixel != 2) return -1;
  int n = 0;
  for (int y = 0; y < a->h; y++)
    for (int x = 0; x < a->w; x++)
      if (gfx_test::pixel_of(a, x, y) != gfx_test::pixel_of(b, x, y)) n++;
  return n;
}

// Decodes `name` in steps of `rows`; null when it does not take the stepped way or fails.
SDL_Surface* stepped(const std::string& folder, const std::string& name, int rows, bool* began = nullptr) {
  stepped_picture p;
  const bool ok = p.begin(folder.c_str(), name.c_str());
  if (began) *began = ok;
  if (!ok) return nullptr;
  int guard = 0;
  while (!p.advance(rows) && guard++ < 100000) {
  }
  EXPECT_EQ(p.rows_left(), 0);
  return p.take();
}

struct SteppedPicture : ::testing::Test {
  void SetUp() override { gfx_test::open_test_display(); }
  void TearDown() override {
    pack.count = 0; // no pack for the next test
    fast_blits = true;
  }
};

TEST_F(SteppedPicture, EveryGroupPictureOfEverySetDecodesToTheSamePixels) {
  const int steps[] = {1, 7, 16, 1000};
  int compared = 0;
  for (const char* set : {"desktop", "console", "portrait", "wide"}) {
    const std::string folder = kelvaro_test::media_set(set) + "/";
    for (bool from_pack : {true, false}) {
      if (from_pack)
        pack.LoadIndex(folder.c_str(), "gfx.pak", "gfx.def");
      else
        pack.count = 0; // plain files
      for (int group = 1; group <= 8; group++) {
        for (const std::string& name : {std::to_string(group) + ".jpg",
                                       group == 1 ? std::string("klocki.jpg") : "klocki" + std::to_string(group) + ".jpg"}) {
          sprite whole;
          ASSERT_EQ(whole.Load(folder.c_str(), name.c_str(), 0, 0), 0) << set << " " << name;
          SDL_Surface* ours = stepped(folder, name, steps[(group + compared) % 4]);
          ASSERT_NE(ours, nullptr) << set << " " << name << ": " << SDL_GetError();
          EXPECT_EQ(differences(whole.surface, ours), 0) << set << " " << name << (from_pack ? " (pack)" : "");
          SDL_FreeSurface(ours);
          compared++;
        }
      }
    }
  }
  EXPECT_EQ(compared, 4 * 2 * 16);
}

TEST_F(SteppedPicture, DamagedFilesEndAsLoadingThemWholeEnds) {
  gfx_test::scratch_dir dir;
  const std::string good = gfx_test::read_file(kelvaro_test::media_set("console") + "/1.jpg");
  ASSERT_GT(good.size(), 1000u);
  std::string flipped = good;
  for (size_t i = good.size() / 2; i < good.size() / 2 + 40; i++) flipped[i] = static_cast<char>(flipped[i] ^ 0x5a);
  std::string huge = good; // a frame header claiming 20000 x 20000 pixels
  const size_t sof = huge.find("\xff\xc0", 2);
  ASSERT_NE(sof, std::string::npos);
  huge[sof + 5] = huge[sof + 7] = static_cast<char>(0x4e);
  huge[sof + 6] = huge[sof + 8] = static_cast<char>(0x20);
  struct Case { const char* what; std::string bytes; };
  const Case cases[] = {
      {"cut in half", good.substr(0, good.size() / 2)},
      {"cut after the header", good.substr(0, 200)},
      {"scan data scrambled", flipped},
      {"too large", huge},
      {"only the start marker", "\xff\xd8\xff"},
  };
  for (const Case& c : cases) {
    gfx_test::write_file(dir.file("pic.jpg"), c.bytes);
    sprite whole;
    const int loaded = whole.Load(dir.path().c_str(), "pic.jpg", 0, 0);
    bool began = false;
    SDL_Surface* ours = stepped(dir.path(), "pic.jpg", 16, &began);
    if (loaded != 0) {
      EXPECT_EQ(ours, nullptr) << c.what << ": the whole loading fails, so must the stepped one";
    } else if (began) {
      ASSERT_NE(ours, nullptr) << c.what << ": " << SDL_GetError();
      EXPECT_EQ(differences(whole.surface, ours), 0) << c.what;
    }
    if (ours) SDL_FreeSurface(ours);
  }
}

TEST_F(SteppedPicture, OtherPicturesAreLeftToTheWholeLoading) {
  gfx_test::scratch_dir dir;
  gfx_test::save_bmp24(dir.file("pic.bmp"), 8, 8, [](int x, int y) { return static_cast<uint32_t>(x * 30 << 8 | y * 30); });
  gfx_test::write_file(dir.file("pic.jpg"), gfx_test::read_file(kelvaro_test::media_set("console") + "/1.jpg"));
  stepped_picture p;
  EXPECT_FALSE(p.begin(dir.path().c_str(), "pic.bmp")) << "not a JPEG";
  EXPECT_FALSE(p.begin(dir.path().c_str(), "missing.jpg"));
  fast_blits = false;
  EXPECT_FALSE(p.begin(dir.path().c_str(), "pic.jpg")) << "the media layer's own way loads it whole";
  fast_blits = true;
  EXPECT_TRUE(p.begin(dir.path().c_str(), "pic.jpg"));
  EXPECT_EQ(p.take(), nullptr) << "not decoded yet";
}

} // namespace
