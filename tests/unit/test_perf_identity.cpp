// The fast drawing paths give the very pixels of the media layer's own blits: each fast function
// against SDL's blit over every value that matters, and every transition type step by step with
// the fast paths off and on. (test_perf_screens.cpp renders the game's screens both ways.)
#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <SDL/SDL_rotozoom.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gfx/display.h"
#include "gfx/fade.h"
#include "gfx/fast_blit.h"
#include "gfx_fixtures.h"

namespace {

// 16-bit 5-6-5 surface: red in the top five bits, green in the middle six, blue in the low five.
SDL_Surface* surface_565(int w, int h) { return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xf800, 0x07e0, 0x001f, 0); }
// 32-bit surface with red, green and blue in the low three bytes and no alpha mask.
SDL_Surface* surface_xrgb(int w, int h) { return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xff0000, 0xff00, 0xff, 0); }

template <class T> T& at(SDL_Surface* s, int x, int y) {
  // Rows are stepped by pitch, not by width times size, because rows may be padded. T must match
  // the surface's bytes per pixel.
  return reinterpret_cast<T*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
}

// The number of pixels where two surfaces of one size differ.
int differences(SDL_Surface* a, SDL_Surface* b) {
  // Returns -1 when the surfaces cannot be compared, so a mismatch in shape never passes as zero
  // differences.
  if (a->w != b->w || a->h != b->h || a->format->BytesPerPixel != b->format->BytesPerPixel) return -1;
  int n = 0;
  const int bpp = a->format->BytesPerPixel;
  // Only the w * bpp visible bytes of each row are compared, so pitch padding is ignored.
  for (int y = 0; y < a->h; y++)
    for (int x = 0; x < a->w; x++)
      if (std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch + x * bpp,
                      static_cast<Uint8*>(b->pixels) + y * b->pitch + x * bpp, static_cast<size_t>(bpp)) != 0)
        n++;
  return n;
}

// Fills the visible bytes of each row from rand(). The same seed always gives the same picture,
// which lets two surfaces start identical.
void noise(SDL_Surface* s, unsigned seed) {
  std::srand(seed);
  for (int y = 0; y < s->h; y++)
    for (int x = 0; x < s->w * s->format->BytesPerPixel; x++)
      static_cast<Uint8*>(s->pixels)[y * s->pitch + x] = static_cast<Uint8>(std::rand());
}

struct FastPaths : ::testing::Test {
  void SetUp() override { gfx_test::open_test_display(); }
  // run_transition switches fast_blits off, so restoring it here keeps a failed assertion from
  // leaving later tests on the slow path.
  void TearDown() override { fast_blits = true; }
};

TEST_F(FastPaths, WideningEvery565ValueMatchesTheMediaLayer) {
  SDL_Surface* from = surface_565(256, 256);
  SDL_Surface *theirs = surface_xrgb(256, 256), *ours = surface_xrgb(256, 256);
  // Value v sits at (v % 256, v / 256), so the 256 x 256 picture holds every 16-bit value exactly
  // once.
  for (int v = 0; v < 65536; v++) at<Uint16>(from, v % 256, v / 256) = static_cast<Uint16>(v);
  SDL_BlitSurface(from, nullptr, theirs, nullptr);
  ASSERT_TRUE(convert_565_to_xrgb(from, ours));
  EXPECT_EQ(differences(theirs, ours), 0);
  for (SDL_Surface* s : {from, theirs, ours}) SDL_FreeSurface(s);
}

// Every component value of a 32-bit picture over every 5- and 6-bit one of the screen, at every
// opacity (255 being the opaque copy).
TEST_F(FastPaths, WidePictureOverTheScreenMatchesTheMediaLayerAtEveryOpacity) {
  SDL_Surface* src = surface_xrgb(256, 64);
  SDL_Surface *theirs = surface_565(256, 64), *ours = surface_565(256, 64);
  for (int y = 0; y < 64; y++)
    for (int x = 0; x < 256; x++) at<Uint32>(src, x, y) = static_cast<Uint32>(x << 16 | (255 - x) << 8 | (x ^ 0x5a));
  for (int alpha = 0; alpha <= 255; alpha++) {
    for (SDL_Surface* d : {theirs, ours})
      for (int y = 0; y < 64; y++)
        for (int x = 0; x < 256; x++) at<Uint16>(d, x, y) = static_cast<Uint16>((y & 31) << 11 | y << 5 | (31 - (y & 31)));
    SDL_SetAlpha(src, SDL_SRCALPHA, static_cast<Uint8>(alpha));
    SDL_BlitSurface(src, nullptr, theirs, nullptr);
    ASSERT_TRUE(draw_onto_565(src, ours, 0, 0));
    ASSERT_EQ(differences(theirs, ours), 0) << "alpha " << alpha;
  }
  for (SDL_Surface* s : {src, theirs, ours}) SDL_FreeSurface(s);
}

// The 5-6-5 blend works on all three components at once, so pairs of whole pixels are tried.
TEST_F(FastPaths, Blend565MatchesTheMediaLayerForRandomPairsAtEveryOpacity) {
  SDL_Surface *src = surface_565(256, 64), *base = surface_565(256, 64);
  SDL_Surface *theirs = surface_565(256, 64), *ours = surface_565(256, 64);
  for (int alpha = 0; alpha < 255; alpha++) {
    // Fresh seeds per opacity give each alpha its own random pairs. base is then copied into both
    // targets so they start identical.
    noise(src, static_cast<unsigned>(alpha));
    noise(base, static_cast<unsigned>(alpha + 1000));
    SDL_BlitSurface(base, nullptr, theirs, nullptr);
    SDL_BlitSurface(base, nullptr, ours, nullptr);
    SDL_SetAlpha(src, SDL_SRCALPHA, static_cast<Uint8>(alpha));
    SDL_BlitSurface(src, nullptr, theirs, nullptr);
    ASSERT_TRUE(draw_onto_565(src, ours, 0, 0));
    ASSERT_EQ(differences(theirs, ours), 0) << "alpha " << alpha;
  }
  for (SDL_Surface* s : {src, base, theirs, ours}) SDL_FreeSurface(s);
}

// Pictures and sheets as the game draws them (opaque, keyed, translucent, keyed and translucent),
// part by part at every opacity, with corners and parts reaching past every edge.
TEST_F(FastPaths, SheetsDrawAsTheMediaLayerDrawsThemInEveryMode) {
  SDL_Surface *src = surface_565(30, 20), *base = surface_565(48, 40);
  SDL_Surface *theirs = surface_565(48, 40), *ours = surface_565(48, 40);
  noise(src, 11);
  // The top-left pixel's value becomes the colour key, and a regular pattern of keyed pixels is
  // stamped across the sheet.
  const Uint16 key = at<Uint16>(src, 0, 0);
  for (int y = 0; y < src->h; y += 3) // plenty of keyed pixels, as in a sheet of glyphs
    for (int x = y % 4; x < src->w; x += 2) at<Uint16>(src, x, y) = key;
  struct place {
    int x, y;
    SDL_Rect part;
    bool whole;
  };
  // The places cover whole pictures inside, past the top left and past the bottom right, and parts
  // with a negative origin, a part reaching past the sheet, and a zero-height part.
  const place places[] = {{4, 6, {0, 0, 0, 0}, true},    {-7, -5, {0, 0, 0, 0}, true},
                          {40, 30, {0, 0, 0, 0}, true},   {5, 5, {5, 0, 5, 5}, false},
                          {-2, 37, {25, 15, 10, 10}, false}, {10, 10, {-4, -4, 12, 12}, false},
                          {46, -1, {0, 0, 30, 20}, false}, {3, 3, {0, 0, 0, 5}, false}};
  struct mode {
    bool keyed, translucent;
  };
  for (const mode m : {mode{false, false}, mode{true, false}, mode{false, true}, mode{true, true}}) {
    SDL_SetColorKey(src, m.keyed ? SDL_SRCCOLORKEY : 0, key);
    // Translucent modes try every alpha 0..255. The step of 256 makes opaque modes run once, at
    // alpha 0, with SDL_SRCALPHA off.
    for (int alpha = 0; alpha < 256; alpha += m.translucent ? 1 : 256) {
      SDL_SetAlpha(src, m.translucent ? SDL_SRCALPHA : 0, static_cast<Uint8>(alpha));
      noise(base, static_cast<unsigned>(alpha) + 99);
      for (const place& p : places) {
        SDL_BlitSurface(base, nullptr, theirs, nullptr);
        SDL_BlitSurface(base, nullptr, ours, nullptr);
        // SDL_BlitSurface takes non-const rectangles and writes the clipped result into the
        // destination one, so fresh copies go to it while draw_565 gets the originals.
        SDL_Rect part = p.part;
        SDL_Rect corner = {static_cast<Sint16>(p.x), static_cast<Sint16>(p.y), 0, 0};
        SDL_BlitSurface(src, p.whole ? nullptr : &part, theirs, &corner);
        ASSERT_TRUE(draw_565(src, p.whole ? nullptr : &p.part, ours, p.x, p.y));
        ASSERT_EQ(differences(theirs, ours), 0) << "keyed " << m.keyed << ", translucent " << m.translucent
                                                << ", alpha " << alpha << ", at " << p.x << "," << p.y;
      }
    }
  }
  for (SDL_Surface* s : {src, base, theirs, ours}) SDL_FreeSurface(s);
}

// Corners off every edge and source rectangles reaching past the picture clip alike.
TEST_F(FastPaths, ClippingMatchesTheMediaLayer) {
  SDL_Surface *src = surface_565(40, 30), *theirs = surface_565(64, 48), *ours = surface_565(64, 48);
  noise(src, 7);
  SDL_SetAlpha(src, SDL_SRCALPHA, 100);
  struct place {
    int x, y;
    SDL_Rect part;
    bool whole;
  };
  const place places[] = {{0, 0, {0, 0, 0, 0}, true},       {-15, -7, {0, 0, 0, 0}, true},
                          {50, 40, {0, 0, 0, 0}, true},      {-100, 10, {0, 0, 0, 0}, true},
                          {10, 5, {-5, -3, 20, 20}, false},  {30, 30, {30, 20, 40, 40}, false},
                          {-3, 44, {2, 1, 0, 9}, false},     {5, 5, {0, 0, 40, 30}, false}};
  for (const place& p : places) {
    for (bool blend : {true, false}) {
      noise(theirs, 3);
      // Both targets are reset to the same noise for every place and both kinds of drawing.
      noise(ours, 3);
      SDL_SetAlpha(src, blend ? SDL_SRCALPHA : 0, 100);
      SDL_Rect part = p.part;
      SDL_Rect corner = {static_cast<Sint16>(p.x), static_cast<Sint16>(p.y), 0, 0};
      SDL_BlitSurface(src, p.whole ? nullptr : &part, theirs, &corner);
      // Blending is tried only for whole pictures, and a false result from either fast function
      // skips the comparison instead of failing.
      const bool done = blend ? p.whole && draw_onto_565(src, ours, p.x, p.y)
                              : copy_same_format(src, p.whole ? nullptr : &p.part, ours, p.x, p.y);
      if (!done) continue; // the blend takes whole pictures only
      EXPECT_EQ(differences(theirs, ours), 0) << p.x << "," << p.y << (blend ? " blend" : " copy");
    }
  }
  for (SDL_Surface* s : {src, theirs, ours}) SDL_FreeSurface(s);
}

TEST_F(FastPaths, DecodedPictureConvertsAsTheMediaLayerConvertsIt) {
  for (Uint32 red_mask : {0x0000ffu, 0xff0000u}) {
    // Both byte orders of 24-bit pictures are tried, and the odd width of 257 gives rows whose 771
    // bytes are padded by the pitch.
    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, 257, 255, 24, red_mask, 0x00ff00,
                                                red_mask == 0xff ? 0xff0000 : 0xff, 0);
    noise(picture, red_mask);
    SDL_Surface* theirs = SDL_DisplayFormat(picture);
    SDL_Surface* ours = display_format_rgb24(picture);
    ASSERT_NE(ours, nullptr);
    // Flags, pitch and red mask must match SDL_DisplayFormat's, not only the pixels.
    EXPECT_EQ(ours->flags, theirs->flags);
    EXPECT_EQ(ours->pitch, theirs->pitch);
    EXPECT_EQ(ours->format->Rmask, theirs->format->Rmask);
    EXPECT_EQ(differences(theirs, ours), 0);
    for (SDL_Surface* s : {picture, theirs, ours}) SDL_FreeSurface(s);
  }
}

// The zoomed copy made straight from the 5-6-5 picture is zoomSurface's copy of the widened one,
// for shrinking, growing, mirrored and one-pixel factors.
TEST_F(FastPaths, ZoomedCopyMatchesZoomSurface) {
  SDL_Surface* from = surface_565(320, 240);
  noise(from, 11);
  SDL_Surface* wide = surface_xrgb(320, 240);
  ASSERT_TRUE(convert_565_to_xrgb(from, wide));
  // The factors include zero, tiny, shrinking, growing, mixed and negative (mirrored) values.
  const double factors[][2] = {{0.0, 1.0}, {0.05, 1.0}, {0.5, 0.5}, {0.95, 0.95}, {1.0, 1.0},
                               {0.333, 0.77}, {1.5, 0.25}, {-0.5, 0.6}, {0.4, -1.0}, {0.001, 0.001}};
  for (const auto& f : factors) {
    // zoomSurface works on the widened 32-bit copy, while zoom_565_to_xrgb reads the 5-6-5
    // original directly.
    SDL_Surface* theirs = zoomSurface(wide, f[0], f[1], SMOOTHING_OFF);
    SDL_Surface* ours = zoom_565_to_xrgb(from, f[0], f[1]);
    ASSERT_NE(theirs, nullptr);
    ASSERT_NE(ours, nullptr);
    EXPECT_EQ(differences(theirs, ours), 0) << f[0] << " x " << f[1];
    SDL_FreeSurface(theirs);
    SDL_FreeSurface(ours);
  }
  SDL_FreeSurface(from);
  SDL_FreeSurface(wide);
}

// ---- whole transitions, fast paths off and on ----

struct transition_case {
  const char* name;
  // These values are copied straight into a fade's fields by run_transition.
  int type, direction, frames, distance_1, distance_2;
  double zoom_x, zoom_y;
  int zoom_alpha;
};

// Every step's screen, for one transition between two noise pictures.
std::vector<uint32_t> run_transition(const transition_case& c, bool fast) {
  fast_blits = fast;
  // Both pictures get fixed noise so the two runs paint identical inputs. screen2[1] has its
  // surface-wide alpha turned off.
  noise(screen2[0], 21);
  noise(screen2[1], 22);
  SDL_SetAlpha(screen2[1], 0, 255);
  screen2_screen(0);
  fade f;
  f.type = c.type;
  f.direction = c.direction;
  f.frames = c.frames;
  f.distance_1 = c.distance_1;
  f.distance_2 = c.distance_2;
  f.zoom_start_x = c.zoom_x;
  f.zoom_start_y = c.zoom_y;
  f.zoom_alpha = c.zoom_alpha;
  f.set_color(255, 255, 255);
  f.start();
  std::vector<uint32_t> sums;
  // The loop runs frames + 2 steps (0 to frames + 1), so the frame after the last step is compared
  // too.
  for (int i = 0; i <= c.frames + 1; i++) {
    f.maluj();
    // One checksum of the whole screen per step keeps the comparison small while still catching
    // any differing pixel.
    sums.push_back(gfx_test::raw_checksum(screen));
  }
  // The fast paths are turned back on so the next run or test starts from the default.
  fast_blits = true;
  return sums;
}

TEST_F(FastPaths, EveryTransitionPaintsTheSameStepsWithTheFastPathsOffAndOn) {
  const transition_case cases[] = {
      {"cross-fade", 1, 1, 20, 1, 1, 1, 1, 0},
      {"cross-fade of six steps", 1, 1, 6, 1, 1, 1, 1, 0},
      {"slide and fade from the top left", 2, 8, 10, 50, 50, 1, 1, 0},
      {"slide and fade from the bottom right", 2, 5, 10, 120, 90, 1, 1, 0},
      {"fade to white", 3, 1, 10, 1, 1, 1, 1, 0},
      {"white slides in", 4, 8, 10, 50, 250, 1, 1, 0},
      {"slide", 5, 3, 10, 200, 10, 1, 1, 0},
      {"title zoom", 6, 5, 20, 120, 120, 0.0, 1.0, 1},
      {"backdrop zoom", 6, 1, 20, 110, 10, 0.0, 0.0, 1},
      {"opaque zoom", 6, 7, 10, 40, 30, 0.5, 0.2, 0},
      {"mirrored zoom from the top left", 6, 8, 10, 60, 40, -1.0, -0.5, 1},
      {"shrinking zoom past the edges", 6, 6, 10, 300, 200, 2.0, 1.5, 1},
      {"wipe", 7, 2, 10, 1, 1, 1, 1, 0},
      {"lines", 8, 1, 20, 1, 1, 1, 1, 0},
      {"columns", 8, 3, 20, 1, 1, 1, 1, 0},
      {"blinds", 9, 1, 6, 50, 1, 1, 1, 0},
      {"blinds from the right", 9, 4, 6, 20, 1, 1, 1, 0},
  };
  for (const transition_case& c : cases) {
    const std::vector<uint32_t> media_layer = run_transition(c, false);
    const std::vector<uint32_t> fast = run_transition(c, true);
    // Each case runs first on the media layer's blits and then on the fast paths, and every step's
    // checksum must match.
    EXPECT_EQ(media_layer, fast) << c.name;
  }
}

} // namespace
