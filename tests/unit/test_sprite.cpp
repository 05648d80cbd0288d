// Sprites: loading from plain files, colour keys, frame choice on a sheet, positions, parts,
// surface alpha and the messages of failed loads and draws.
#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <SDL/SDL_image.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "gfx/display.h"
#include "gfx/pack.h"
#include "gfx/sprite.h"
#include "driver.h"
#include "gfx_fixtures.h"

using gfx_test::display_value;
using gfx_test::screen_pixel;
using gfx_test::scratch_dir;

namespace {

const uint32_t background = 0x000000;

// Frame f of the test sheet is filled with this colour (all distinct and exact in 16 bits).
uint32_t frame_colour(int f) { return (uint32_t(8 * (f + 1)) << 16) | (uint32_t(4 * (f + 3)) << 8) | 0x80; }

class SpriteTest : public ::testing::Test {
protected:
  scratch_dir dir;
  sprite s;

  void SetUp() override {
    gfx_test::open_test_display();
    pack.count = 0; // plain files
    clear();
  }
  void TearDown() override { set_drawing(1); }
  void clear() { gfx_test::fill(screen, background); }
  const char* folder() const { return dir.path().c_str(); }

  // A sheet of 5 x 2 frames of 24 x 24 pixels, each frame one colour.
  void load_sheet() {
    gfx_test::save_bmp24(dir.file("sheet.bmp"), 120, 48, [](int x, int y) { return frame_colour(y / 24 * 5 + x / 24); });
    ASSERT_EQ(s.Load(folder(), "sheet.bmp", 0, 0), 0);
    s.frame_w = 24;
    s.frame_h = 24;
  }

  // Whether anything but the background is on the screen.
  bool screen_touched() {
    for (int y = 0; y < screen_height(); y++)
      for (int x = 0; x < screen_width(); x++)
        if (screen_pixel(x, y) != display_value(background)) return true;
    return false;
  }
};

TEST_F(SpriteTest, LoadSetsSizeAndWholePictureFrame) {
  gfx_test::save_plain_bmp(dir.file("pic.bmp"), 30, 20, 0xff0000);
  s.x = 7;
  s.y = 9;
  ASSERT_EQ(s.Load(folder(), "pic.bmp", 0, 0), 0);
  EXPECT_EQ(s.w, 30);
  EXPECT_EQ(s.h, 20);
  EXPECT_EQ(s.frame_w, 30.0f);
  EXPECT_EQ(s.frame_h, 20.0f);
  EXPECT_EQ(s.x, 7.0f); // the position is not touched
  EXPECT_EQ(s.y, 9.0f);
  ASSERT_NE(s.surface, nullptr);
  EXPECT_EQ(s.surface->format->BitsPerPixel, screen->format->BitsPerPixel);
}

TEST_F(SpriteTest, ChooseBlitTakesFramesRowByRow) {
  load_sheet();
  s.x = 100;
  s.y = 50;
  s.ChooseBlit(7); // column 2 of row 1: the rectangle at (48, 24)
  EXPECT_EQ(screen_pixel(100, 50), display_value(frame_colour(7)));
  EXPECT_EQ(screen_pixel(123, 73), display_value(frame_colour(7)));
  EXPECT_EQ(screen_pixel(124, 50), display_value(background));
  EXPECT_EQ(screen_pixel(100, 74), display_value(background));
}

TEST_F(SpriteTest, ChooseBlitDrawsNothingForNegativeFramesAndFramesPastTheLastRow) {
  load_sheet();
  s.x = 10;
  s.y = 10;
  for (int frame : {-1, 10, 14, 1000000}) {
    SCOPED_TRACE(frame);
    ::testing::internal::CaptureStderr();
    s.ChooseBlit(frame);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(screen_touched());
  }
}

TEST_F(SpriteTest, ChooseBlitWithoutColumnsDrawsNothing) {
  load_sheet();
  for (float frame_w : {0.0f, 121.0f, -24.0f}) {
    SCOPED_TRACE(frame_w);
    s.frame_w = frame_w;
    s.ChooseBlit(0);
    s.ChooseBlit(3);
    EXPECT_FALSE(screen_touched());
  }
  // A sheet whose picture failed to load while its frame size was set afterwards.
  sprite empty;
  empty.frame_w = empty.frame_h = 24;
  empty.ChooseBlit(0);
  EXPECT_FALSE(screen_touched());
}

TEST_F(SpriteTest, PositionsAreTruncatedTowardZero) {
  gfx_test::save_plain_bmp(dir.file("dot.bmp"), 2, 2, 0xf80000);
  ASSERT_EQ(s.Load(folder(), "dot.bmp", 0, 0), 0);
  s.x = 10.9f;
  s.y = 3.7f;
  s.Blit();
  EXPECT_EQ(screen_pixel(9, 3), display_value(background));
  EXPECT_EQ(screen_pixel(10, 3), display_value(0xf80000));
  EXPECT_EQ(screen_pixel(11, 4), display_value(0xf80000));
  EXPECT_EQ(screen_pixel(12, 3), display_value(background));
  clear();
  s.x = -0.5f;
  s.y = -0.9f;
  s.Blit();
  EXPECT_EQ(screen_pixel(0, 0), display_value(0xf80000));
  EXPECT_EQ(screen_pixel(1, 1), display_value(0xf80000));
  EXPECT_EQ(screen_pixel(2, 0), display_value(background));
}

TEST_F(SpriteTest, ColourKeyOnlyForPalettePictures) {
  // The same picture twice: a top-left pixel of magenta marks the transparent colour.
  auto colour = [](int x, int y) -> uint32_t { return (x + y) % 3 == 0 ? 0xf800f8 : 0x00fc00; };
  gfx_test::save_bmp24(dir.file("true.bmp"), 6, 6, colour);
  gfx_test::save_bmp8(dir.file("palette.bmp"), 6, 6, {0xf800f8, 0x00fc00}, [&](int x, int y) {
    return colour(x, y) == 0xf800f8 ? 0 : 1;
  });
  ASSERT_EQ(s.Load(folder(), "true.bmp", 1, 0), 0);
  s.Blit();
  EXPECT_EQ(screen_pixel(0, 0), display_value(0xf800f8)); // drawn opaque
  EXPECT_EQ(screen_pixel(1, 0), display_value(0x00fc00));
  clear();
  ASSERT_EQ(s.Load(folder(), "palette.bmp", 1, 0), 0);
  s.Blit();
  for (int y = 0; y < 6; y++)
    for (int x = 0; x < 6; x++) EXPECT_EQ(screen_pixel(x, y), display_value(colour(x, y) == 0xf800f8 ? background : 0x00fc00));
  // Without the flag the palette picture is opaque too.
  clear();
  ASSERT_EQ(s.Load(folder(), "palette.bmp", 0, 0), 0);
  s.Blit();
  EXPECT_EQ(screen_pixel(0, 0), display_value(0xf800f8));
}

TEST_F(SpriteTest, KeyIsTheFirstPixelsPaletteIndex) {
  // Palette index 2 at the top-left corner; index 0 elsewhere must stay visible.
  gfx_test::save_bmp8(dir.file("keyed.bmp"), 4, 1, {0x0000f8, 0xf80000, 0x00fc00},
                      [](int x, int) { return x == 0 ? 2 : (x == 1 ? 0 : 2); });
  ASSERT_EQ(s.Load(folder(), "keyed.bmp", 1, 0), 0);
  s.Blit();
  EXPECT_EQ(screen_pixel(0, 0), display_value(background));
  EXPECT_EQ(screen_pixel(1, 0), display_value(0x0000f8));
  EXPECT_EQ(screen_pixel(2, 0), display_value(background));
}

TEST_F(SpriteTest, MissingFileKeepsTheOldPictureAndNamesTheBareFile) {
  gfx_test::save_plain_bmp(dir.file("old.bmp"), 8, 8, 0x00fc00);
  ASSERT_EQ(s.Load(folder(), "old.bmp", 0, 0), 0);
  SDL_Surface* old = s.surface;
  s.frame_w = 4;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(s.Load(folder(), "missing.bmp", 0, 0), -1);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.rfind("Couldn't load missing.bmp: ", 0), 0u) << err;
  EXPECT_EQ(err.back(), '\n');
  EXPECT_EQ(s.surface, old);
  EXPECT_EQ(s.w, 8);
  EXPECT_EQ(s.frame_w, 4.0f);
  s.Blit();
  EXPECT_EQ(screen_pixel(0, 0), display_value(0x00fc00));
}

// A BMP's header fields edited one at a time: each wild size or bit count is refused with one line
// naming the file, before the decoder could act on it; the untouched picture loads.
TEST_F(SpriteTest, BmpHeadersWithWildFieldsAreRefusedBeforeDecoding) {
  gfx_test::save_plain_bmp(dir.file("good.bmp"), 6, 4, 0x00fc00);
  const std::string good = gfx_test::read_file(dir.file("good.bmp"));
  ASSERT_GE(good.size(), 54u);
  auto put32 = [](std::string& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) b[at + static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
  };
  struct edit {
    const char* what;
    size_t at;
    uint32_t value;
    int width; // 2 or 4 bytes
    bool loads;
  };
  const edit edits[] = {
      {"untouched", 0, 0, 0, true},
      {"rows top to bottom", 22, static_cast<uint32_t>(-4), 4, true},
      {"header of four thousand million bytes", 14, 0xffffc428u, 4, false},
      {"header of 7 bytes", 14, 7, 4, false},
      {"width 0", 18, 0, 4, false},
      {"width 16,384", 18, 16384, 4, false},
      {"height of the most negative int", 22, 0x80000000u, 4, false},
      {"2,053 bits per pixel", 28, 2053, 2, false},
      {"3 bits per pixel", 28, 3, 2, false},
  };
  for (const edit& e : edits) {
    std::string bytes = good;
    if (e.width == 4) put32(bytes, e.at, e.value);
    if (e.width == 2) {
      bytes[e.at] = static_cast<char>(e.value & 0xff);
      bytes[e.at + 1] = static_cast<char>(e.value >> 8);
    }
    gfx_test::write_file(dir.file("edited.bmp"), bytes);
    sprite pic;
    ::testing::internal::CaptureStderr();
    const int result = pic.Load(folder(), "edited.bmp", 0, 0);
    const std::string err = ::testing::internal::GetCapturedStderr();
    if (e.loads) {
      EXPECT_EQ(result, 0) << e.what << ": " << err;
      EXPECT_EQ(pic.w, 6) << e.what;
    } else {
      EXPECT_EQ(result, -1) << e.what;
      EXPECT_EQ(err.rfind("Couldn't load edited.bmp: ", 0), 0u) << e.what << ": " << err;
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << e.what << ": " << err;
    }
  }
}

// A PNG of the given header and no pixels: the signature, then IHDR with its checksum.
std::string png_header(uint32_t w, uint32_t h, int depth = 8, int colour = 2) {
  auto be32 = [](uint32_t v) {
    return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  };
  std::string chunk = "IHDR" + be32(w) + be32(h) + std::string{char(depth), char(colour), 0, 0, 0};
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(chunk.data()), static_cast<uInt>(chunk.size()));
  return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + chunk + be32(static_cast<uint32_t>(crc));
}

// The shipped JPEG with its frame header's size replaced, and `comments` empty comment segments
// put in before its first segment.
struct jpeg_craft {
  std::string jpeg = gfx_test::read_file(std::string(KELVARO_SOURCE_DIR) + "/media/level.jpg");
  size_t frame = 0; // the frame header's marker: 0xff 0xc0 (baseline) or 0xc2 (progressive)
  jpeg_craft() {
    for (size_t i = 2; i + 9 < jpeg.size() && frame == 0; i++)
      if (static_cast<unsigned char>(jpeg[i]) == 0xff && (jpeg[i + 1] == '\xc0' || jpeg[i + 1] == '\xc2')) frame = i;
  }
  std::string make(unsigned w, unsigned h, size_t comments = 0, char kind = 0) const {
    std::string b = jpeg;
    if (w || h) {
      b[frame + 5] = static_cast<char>(h >> 8);
      b[frame + 6] = static_cast<char>(h & 0xff);
      b[frame + 7] = static_cast<char>(w >> 8);
      b[frame + 8] = static_cast<char>(w & 0xff);
    }
    if (kind) b[frame + 1] = kind;
    std::string empty_comments;
    for (size_t i = 0; i < comments; i++) empty_comments += std::string("\xff\xfe\x00\x02", 4);
    return b.substr(0, 2) + empty_comments + b.substr(2);
  }
};

// The hostile pictures: sizes beyond the limit however the header is reached, and damaged
// files. Each is refused with one line before any pixel is decoded.
std::vector<std::pair<std::string, std::string>> hostile_pictures() {
  const jpeg_craft j;
  return {
      {"JPEG of 20,000 x 28,416 pixels", j.make(20000, 28416)},
      {"JPEG of 0 pixels across", j.make(0, 600)},
      {"20,000 empty comments before an 8000 x 8000 frame", j.make(8000, 8000, 20000)},
      {"a progressive 8000 x 8000 frame", j.make(8000, 8000, 0, '\xc2')},
      {"a lossless 4000 x 4000 frame", j.make(4000, 4000, 0, '\xc3')},
      {"a 3000 x 3000 frame: each side fits, not the whole", j.make(3000, 3000)},
      {"a JPEG cut in its frame header", j.jpeg.substr(0, j.frame + 6)},
      {"a JPEG of comments only", std::string("\xff\xd8", 2) + j.make(0, 0, 5000).substr(2, 20000) + "\xff\xd9"},
      {"PNG of 65,536 x 65,536 pixels", png_header(65536, 65536)},
      {"PNG of 8,000 x 8,000 pixels", png_header(8000, 8000)},
      {"PNG of 3,000 x 3,000 pixels: each side fits, not the whole", png_header(3000, 3000)},
      {"PNG with its header only", png_header(64, 64)},
      {"PNG of an unknown colour type", png_header(64, 64, 8, 5)},
      {"GIF", std::string("GIF89a\x10\0\x10\0\0\0\0;", 14)},
  };
}

// The header readers are the decoders' own: however many markers come before a JPEG's frame,
// its size is known before the picture is allocated; formats the game does not decode are
// refused.
TEST_F(SpriteTest, PictureSizesComeFromTheDecodersOwnHeaderReaders) {
  for (const auto& [what, bytes] : hostile_pictures()) {
    gfx_test::write_file(dir.file("pic.jpg"), bytes);
    sprite pic;
    ::testing::internal::CaptureStderr();
    const int result = pic.Load(folder(), "pic.jpg", 0, 0);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, -1) << what;
    EXPECT_EQ(err.rfind("Couldn't load pic.jpg: ", 0), 0u) << what << ": " << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << what << ": " << err;
  }
  // The size named is the one the decoder would have made.
  const jpeg_craft j;
  gfx_test::write_file(dir.file("pic.jpg"), j.make(8000, 8000, 20000));
  sprite pic;
  ::testing::internal::CaptureStderr();
  pic.Load(folder(), "pic.jpg", 0, 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Couldn't load pic.jpg: JPEG of 8000 x 8000 pixels\n");
}

// What the game decodes is what the media layer's own loader makes of the same file, converted
// to the display's format: the shipped JPEG, the same after 20,000 empty comments, and a PNG.
TEST_F(SpriteTest, DecodedPicturesMatchTheMediaLayersOwnLoader) {
  const jpeg_craft j;
  SDL_Surface* art = SDL_CreateRGBSurface(SDL_SWSURFACE, 37, 21, 24, 0xff0000, 0x00ff00, 0x0000ff, 0);
  for (int y = 0; y < art->h; y++)
    for (int x = 0; x < art->w; x++) {
      Uint8* p = static_cast<Uint8*>(art->pixels) + y * art->pitch + x * 3;
      const Uint32 v = SDL_MapRGB(art->format, static_cast<Uint8>(x * 7), static_cast<Uint8>(y * 12), 200);
      std::memcpy(p, &v, 3);
    }
  ASSERT_TRUE(kelvaro_test::save_surface_png(art, dir.file("art.png")));
  SDL_FreeSurface(art);
  const std::pair<const char*, std::string> files[] = {
      {"level.jpg", j.jpeg},
      {"commented.jpg", j.make(0, 0, 20000)},
      {"art.png", gfx_test::read_file(dir.file("art.png"))},
  };
  for (const auto& [name, bytes] : files) {
    gfx_test::write_file(dir.file(name), bytes);
    SDL_Surface* theirs_raw = IMG_Load(dir.file(name).c_str());
    ASSERT_NE(theirs_raw, nullptr) << name << ": " << SDL_GetError();
    SDL_Surface* theirs = SDL_DisplayFormat(theirs_raw);
    SDL_FreeSurface(theirs_raw);
    sprite ours;
    ASSERT_EQ(ours.Load(folder(), name, 0, 0), 0) << name;
    ASSERT_EQ(ours.w, theirs->w) << name;
    ASSERT_EQ(ours.h, theirs->h) << name;
    EXPECT_EQ(gfx_test::raw_checksum(ours.surface), gfx_test::raw_checksum(theirs)) << name;
    SDL_FreeSurface(theirs);
  }
}

#if !defined(__SANITIZE_ADDRESS__)
// The memory a hostile picture costs, in a child of its own: the peak stays under 100 MB.
TEST_F(SpriteTest, HostilePicturesCostLessThanAHundredMegabytes) {
  auto kb = [](const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
      if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
    return 0L;
  };
  for (const auto& [what, bytes] : hostile_pictures()) {
    gfx_test::write_file(dir.file("pic.jpg"), bytes);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      const long before = kb("VmRSS:");
      sprite pic;
      std::fclose(stderr);
      pic.Load(folder(), "pic.jpg", 0, 0);
      const long grown = kb("VmHWM:") - before;
      if (write(fds[1], &grown, sizeof grown) < 0) _exit(2);
      _exit(0);
    }
    close(fds[1]);
    long grown = -1;
    EXPECT_EQ(read(fds[0], &grown, sizeof grown), static_cast<ssize_t>(sizeof grown)) << what;
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    EXPECT_LT(grown, 100L * 1024) << what << ": " << grown << " KB";
  }
}
#endif

TEST_F(SpriteTest, OverlongPathIsRefused) {
  const std::string name(300, 'q');
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(s.Load(folder(), name.c_str(), 0, 0), -1);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "Couldn't load " + name + ": path too long\n");
}

TEST_F(SpriteTest, ReloadResetsTheFrameSize) {
  load_sheet();
  gfx_test::save_plain_bmp(dir.file("other.bmp"), 50, 30, 0x0000f8);
  ASSERT_EQ(s.Load(folder(), "other.bmp", 0, 0), 0);
  EXPECT_EQ(s.frame_w, 50.0f);
  EXPECT_EQ(s.frame_h, 30.0f);
  s.ChooseBlit(0); // one frame: the whole picture
  EXPECT_EQ(screen_pixel(49, 29), display_value(0x0000f8));
}

TEST_F(SpriteTest, AlphaIsTakenModulo256) {
  gfx_test::save_plain_bmp(dir.file("white.bmp"), 4, 4, 0xffffff);
  ASSERT_EQ(s.Load(folder(), "white.bmp", 0, 0), 0);
  struct alpha_case {
    int value;
    bool visible;
  };
  for (alpha_case c : {alpha_case{256, false}, alpha_case{0, false}, alpha_case{512, false},
                       alpha_case{255, true}, alpha_case{-1, true}}) {
    SCOPED_TRACE(c.value);
    clear();
    s.Alpha(c.value);
    s.Blit();
    EXPECT_EQ(screen_pixel(1, 1), display_value(c.visible ? 0xffffff : background));
  }
  clear();
  s.Alpha(128);
  s.Blit();
  const uint32_t half = screen_pixel(1, 1);
  EXPECT_NE(half, display_value(background));
  EXPECT_NE(half, display_value(0xffffff));
}

TEST_F(SpriteTest, AlphaWithoutPictureDoesNothing) {
  ::testing::internal::CaptureStderr();
  s.Alpha(100);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(s.surface, nullptr);
}

TEST_F(SpriteTest, BlitPartCopiesTheRectangleAndZeroWidthDrawsNothing) {
  gfx_test::save_bmp24(dir.file("quarters.bmp"), 20, 20, [](int x, int y) -> uint32_t {
    return x < 10 ? (y < 10 ? 0xf80000 : 0x00fc00) : (y < 10 ? 0x0000f8 : 0xf8fcf8);
  });
  ASSERT_EQ(s.Load(folder(), "quarters.bmp", 0, 0), 0);
  s.x = 30;
  s.y = 40;
  s.BlitPart(0, 0, 0, 10);
  s.BlitPart(0, 0, 10, 0);
  EXPECT_FALSE(screen_touched());
  s.BlitPart(10, 10, 5, 3); // the third and fourth arguments are a size
  EXPECT_EQ(screen_pixel(30, 40), display_value(0xf8fcf8));
  EXPECT_EQ(screen_pixel(34, 42), display_value(0xf8fcf8));
  EXPECT_EQ(screen_pixel(35, 40), display_value(background));
  EXPECT_EQ(screen_pixel(30, 43), display_value(background));
}

TEST_F(SpriteTest, DrawingSwitchStopsFramesAndPartsButNotWholePictures) {
  load_sheet();
  set_drawing(0);
  s.ChooseBlit(0);
  s.BlitPart(0, 0, 24, 24);
  EXPECT_FALSE(screen_touched());
  s.Blit();
  EXPECT_EQ(screen_pixel(0, 0), display_value(frame_colour(0)));
}

// A picture that failed to load was reported then: drawing it says nothing more. One that fails
// to draw is reported once, not at every glyph of every frame.
TEST_F(SpriteTest, DrawingFailuresAreReportedOncePerPicture) {
  sprite empty;
  ::testing::internal::CaptureStderr();
  for (int frame = 0; frame < 100; frame++) {
    empty.Blit();
    empty.BlitPart(0, 0, 4, 4);
    empty.ChooseBlit(0);
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

  load_sheet();
  ASSERT_EQ(SDL_LockSurface(s.surface), 0); // the media layer refuses to draw a locked picture
  ::testing::internal::CaptureStderr();
  for (int glyph = 0; glyph < 100; glyph++) s.BlitPart(glyph % 5 * 24, 0, 24, 24);
  s.Blit();
  SDL_UnlockSurface(s.surface);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Blit error: sprite::BlitPart(int x, int y, int x1, int y1)\n");
  // A new picture may be reported again.
  load_sheet();
  ASSERT_EQ(SDL_LockSurface(s.surface), 0);
  ::testing::internal::CaptureStderr();
  s.Blit();
  s.Blit();
  SDL_UnlockSurface(s.surface);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Blit error: sprite::Blit()\n");
}

TEST_F(SpriteTest, FreeReleasesThePicture) {
  gfx_test::save_plain_bmp(dir.file("pic.bmp"), 3, 3, 0xffffff);
  ASSERT_EQ(s.Load(folder(), "pic.bmp", 0, 0), 0);
  s.Free();
  EXPECT_EQ(s.surface, nullptr);
  s.Free(); // twice is harmless
}

} // namespace
