// Exact fast paths for the transitions' full-screen blends and for converting decoded pictures.
// The arithmetic is the media layer's own, written out for the one pixel format the display uses:
// its generic loops look up the format of every pixel (some seventy instructions a pixel). The
// SDL 1.2 libraries differ in it (the classic one widens 5-6-5 with zeros and blends over 256,
// sdl12-compat widens to the nearest 8-bit value and blends over 255), so each path first learns
// from the media layer in use which arithmetic it has, by drawing a few pictures both ways, and
// leaves the work to the media layer where it knows neither.
#include "gfx/fast_blit.h"

#include <SDL/SDL.h>
#include <SDL/SDL_rotozoom.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "gfx/display.h"

bool fast_blits = true;

// GCC vectorizes loops only from -O3 on; the row loops below are what these paths are for, so
// they ask for it themselves (other compilers vectorize at -O2). The scalar build, which stands in
// for a processor without a vector unit, leaves them scalar.
#if defined(__GNUC__) && !defined(__clang__) && !defined(KELVARO_SCALAR)
#define VECTORIZED __attribute__((optimize("tree-vectorize")))
#else
#define VECTORIZED
#endif

namespace {

bool is_565(const SDL_PixelFormat* f) {
  return f && !f->palette && f->BytesPerPixel == 2 && f->Rmask == 0xf800 && f->Gmask == 0x07e0 &&
         f->Bmask == 0x001f && f->Amask == 0;
}

bool is_xrgb(const SDL_PixelFormat* f) {
  return f && !f->palette && f->BytesPerPixel == 4 && f->Rmask == 0xff0000 && f->Gmask == 0xff00 &&
         f->Bmask == 0xff && f->Amask == 0;
}

// Locks what must be locked, as the media layer's blit does, and unlocks it at the end.
class locked {
public:
  explicit locked(SDL_Surface* s) : surface(s) {
    ok = !SDL_MUSTLOCK(s) || SDL_LockSurface(s) == 0;
    held = ok && SDL_MUSTLOCK(s);
  }
  ~locked() {
    if (held) SDL_UnlockSurface(surface);
  }
  locked(const locked&) = delete;
  locked& operator=(const locked&) = delete;
  bool ok;

private:
  SDL_Surface* surface;
  bool held;
};

template <class T> T* row(SDL_Surface* s, int y) {
  return reinterpret_cast<T*>(static_cast<Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
}

// The part of a blit that lands: where it is read from, where it is written to, how big it is.
struct blit_area {
  int sx, sy, dx, dy, w, h;
};

// SDL_BlitSurface's clipping of (src, srcrect) drawn with its corner at (x, y): the corner is a
// 16-bit coordinate, the source rectangle is cut to the picture (moving the corner with it) and the
// result to the destination's clip rectangle. False when nothing lands.
bool clip_like_media_layer(int src_w, int src_h, const SDL_Rect* srcrect, const SDL_Surface* dst, int x,
                           int y, blit_area& a) {
  Sint16 cx = static_cast<Sint16>(x), cy = static_cast<Sint16>(y);
  if (srcrect) {
    a.sx = srcrect->x;
    a.w = srcrect->w;
    if (a.sx < 0) {
      a.w += a.sx;
      cx = static_cast<Sint16>(cx - a.sx);
      a.sx = 0;
    }
    if (src_w - a.sx < a.w) a.w = src_w - a.sx;
    a.sy = srcrect->y;
    a.h = srcrect->h;
    if (a.sy < 0) {
      a.h += a.sy;
      cy = static_cast<Sint16>(cy - a.sy);
      a.sy = 0;
    }
    if (src_h - a.sy < a.h) a.h = src_h - a.sy;
  } else {
    a.sx = a.sy = 0;
    a.w = src_w;
    a.h = src_h;
  }
  a.dx = cx;
  a.dy = cy;
  const SDL_Rect& clip = dst->clip_rect;
  int cut = clip.x - a.dx;
  if (cut > 0) {
    a.w -= cut;
    a.dx += cut;
    a.sx += cut;
  }
  cut = a.dx + a.w - clip.x - clip.w;
  if (cut > 0) a.w -= cut;
  cut = clip.y - a.dy;
  if (cut > 0) {
    a.h -= cut;
    a.dy += cut;
    a.sy += cut;
  }
  cut = a.dy + a.h - clip.y - clip.h;
  if (cut > 0) a.h -= cut;
  return a.w > 0 && a.h > 0;
}

bool clip_like_media_layer(const SDL_Surface* src, const SDL_Rect* srcrect, const SDL_Surface* dst, int x, int y,
                           blit_area& a) {
  return clip_like_media_layer(src->w, src->h, srcrect, dst, x, y, a);
}

// The media layer's 5-6-5 blend with per-surface alpha spreads the three components over one
// 32-bit word and blends them at once, with the alpha cut to 5 bits: d += (s - d) * a >> 5 on the
// whole word. The gaps between the components keep them apart, so that is, for each component,
// d + floor(a * (s - d) / 32), which is taken here one component at a time in narrow numbers (so
// the loop vectorizes well). An alpha of 128 is an average of the two pictures instead.
VECTORIZED void blend_row_565(const Uint16* src, const Uint16* under, Uint16* dst, int n, unsigned alpha) {
  if (alpha == 128) {
    for (int i = 0; i < n; i++) {
      const Uint32 s = src[i], d = under[i];
      dst[i] = static_cast<Uint16>((((s & 0xf7de) + (d & 0xf7de)) >> 1) + (s & d & 0x0821));
    }
    return;
  }
  // Every product lies within 31 x +-63, so 16-bit lanes hold it: eight pixels a vector.
  const Sint16 a = static_cast<Sint16>(alpha >> 3);
  for (int i = 0; i < n; i++) {
    const Uint16 s = src[i], d = under[i];
    const Sint16 sr = static_cast<Sint16>(s >> 11), sg = static_cast<Sint16>((s >> 5) & 63), sb = static_cast<Sint16>(s & 31);
    const Sint16 dr = static_cast<Sint16>(d >> 11), dg = static_cast<Sint16>((d >> 5) & 63), db = static_cast<Sint16>(d & 31);
    // >> of a negative number rounds down here, as every compiler the game is built with does.
    const Sint16 r = static_cast<Sint16>(dr + (static_cast<Sint16>(a * static_cast<Sint16>(sr - dr)) >> 5));
    const Sint16 g = static_cast<Sint16>(dg + (static_cast<Sint16>(a * static_cast<Sint16>(sg - dg)) >> 5));
    const Sint16 b = static_cast<Sint16>(db + (static_cast<Sint16>(a * static_cast<Sint16>(sb - db)) >> 5));
    dst[i] = static_cast<Uint16>((r << 11) | (g << 5) | b);
  }
}

// The media layer's keyed blend with per-surface alpha takes its general path, for 5-6-5 too:
// both pixels widened to 8 bits a component with zeros, each component blended as
// (s * alpha + d * (256 - alpha) + 255) / 256 (as in blend_row_xrgb), narrowed again; the key's
// pixels are left alone. The rows are a particle's or a glyph's few pixels, too short to
// vectorize, so the three components are blended at once in 16-bit lanes of one 64-bit number:
// no lane can exceed 252 * 256 + 255.
Uint64 widen_lanes(Uint32 p) { return (Uint64{p & 0xf800} << 24) | ((p & 0x07e0) << 13) | ((p & 0x001f) << 3); }

void keyed_blend_row_565(const Uint16* src, Uint16* dst, int n, unsigned alpha, Uint32 key) {
  const Uint64 a = alpha, b = 256 - alpha, round = 0x000000ff00ff00ffull;
  for (int i = 0; i < n; i++) {
    const Uint32 s = src[i];
    if (s == key) continue;
    const Uint64 t = widen_lanes(s) * a + widen_lanes(dst[i]) * b + round;
    dst[i] = static_cast<Uint16>(((t >> 32) & 0xf800) | ((t >> 21) & 0x07e0) | ((t >> 11) & 0x001f));
  }
}

// A keyed 5-6-5 copy: every pixel but the key's.
VECTORIZED void keyed_copy_row_565(const Uint16* src, Uint16* dst, int n, Uint32 key) {
  for (int i = 0; i < n; i++)
    if (static_cast<Uint32>(src[i]) != key) dst[i] = src[i];
}

// The media layer's general blend, for a 32-bit source over 5-6-5: each component of the
// destination widened to 8 bits with zeros, d + ((s - d) * alpha + 255) / 256 taken in unsigned
// arithmetic, then narrowed again. Written here as (s * alpha + d * (256 - alpha) + 255) / 256,
// the same number without the wrap-round, and never above 65535.
VECTORIZED void blend_row_xrgb(const Uint32* src, Uint16* dst, int n, unsigned alpha) {
  const Uint16 a = static_cast<Uint16>(alpha), b = static_cast<Uint16>(256 - alpha);
  for (int i = 0; i < n; i++) {
    const Uint32 s = src[i];
    const Uint16 d = dst[i];
    const Uint16 sr = (s >> 16) & 0xff, sg = (s >> 8) & 0xff, sb = s & 0xff;
    const Uint16 dr = (d >> 8) & 0xf8, dg = (d >> 3) & 0xfc, db = (d << 3) & 0xf8;
    const Uint16 r = static_cast<Uint16>(static_cast<Uint16>(sr * a + dr * b + 255) >> 8);
    const Uint16 g = static_cast<Uint16>(static_cast<Uint16>(sg * a + dg * b + 255) >> 8);
    const Uint16 bl = static_cast<Uint16>(static_cast<Uint16>(sb * a + db * b + 255) >> 8);
    dst[i] = static_cast<Uint16>(((r >> 3) << 11) | ((g >> 2) << 5) | (bl >> 3));
  }
}

// The media layer's opaque copy from 32 bits to 5-6-5 keeps the high bits of each component.
VECTORIZED void copy_row_xrgb(const Uint32* src, Uint16* dst, int n) {
  for (int i = 0; i < n; i++) {
    const Uint32 s = src[i];
    dst[i] = static_cast<Uint16>(((s >> 8) & 0xf800) | ((s >> 5) & 0x07e0) | ((s >> 3) & 0x001f));
  }
}

// Each component shifted into place, its low bits zero: the media layer does not widen by
// repeating the high bits.
VECTORIZED void convert_row_565(const Uint16* in, Uint32* out, int n) {
  for (int x = 0; x < n; x++) {
    const Uint32 p = in[x];
    out[x] = ((p & 0xf800) << 8) | ((p & 0x07e0) << 5) | ((p & 0x001f) << 3);
  }
}
// The media layer's conversion from 8-8-8 to 5-6-5 keeps the high bits of each component.
template <int R, int B>
VECTORIZED void narrow_row_rgb24(const Uint8* __restrict in, Uint16* __restrict out, int n) {
  for (int x = 0; x < n; x++, in += 3)
    out[x] = static_cast<Uint16>((in[R] & 0xf8) << 8 | (in[1] & 0xfc) << 3 | in[B] >> 3);
}

// The media layer's general blend (blend_row_xrgb) of a 5-6-5 picture widened to 32 bits over
// 5-6-5: the widened components are the 5-6-5 ones shifted up with zeros, so everything stays in
// 16-bit lanes. For three separate rows.
VECTORIZED void blend_widened_row_565(const Uint16* __restrict src, const Uint16* __restrict under,
                                      Uint16* __restrict dst, int n, unsigned alpha) {
  const Uint16 a = static_cast<Uint16>(alpha), b = static_cast<Uint16>(256 - alpha);
  for (int i = 0; i < n; i++) {
    const Uint16 s = src[i], d = under[i];
    const Uint16 sr = (s >> 8) & 0xf8, sg = (s >> 3) & 0xfc, sb = static_cast<Uint16>(s << 3) & 0xf8;
    const Uint16 dr = (d >> 8) & 0xf8, dg = (d >> 3) & 0xfc, db = static_cast<Uint16>(d << 3) & 0xf8;
    const Uint16 r = static_cast<Uint16>(static_cast<Uint16>(sr * a + dr * b + 255) >> 8);
    const Uint16 g = static_cast<Uint16>(static_cast<Uint16>(sg * a + dg * b + 255) >> 8);
    const Uint16 bl = static_cast<Uint16>(static_cast<Uint16>(sb * a + db * b + 255) >> 8);
    dst[i] = static_cast<Uint16>(((r >> 3) << 11) | ((g >> 2) << 5) | (bl >> 3));
  }
}

// The picked pixels of one row of a picture, as they are.
void gather_row_565(const Uint16* __restrict in, const int* __restrict pick, Uint16* __restrict out, int n) {
  for (int x = 0; x < n; x++) out[x] = in[pick[x]];
}

// One row of a zoomed copy: the picked pixels of one row of the picture, widened as above.
VECTORIZED void zoom_row_565(const Uint16* __restrict in, const int* __restrict pick, Uint32* __restrict out, int n) {
  for (int x = 0; x < n; x++) {
    const Uint32 p = in[pick[x]];
    out[x] = ((p & 0xf800) << 8) | ((p & 0x07e0) << 5) | ((p & 0x001f) << 3);
  }
}

// ---- the arithmetic of the media layer in use, learned from it ----

// How the media layer blends a component with per-surface alpha in its general path: the
// classic library as (s * alpha + d * (256 - alpha) + 255) / 256 of components widened with zeros,
// the newer one as d + (s - d) * alpha / 255 (rounded toward zero) of components widened to the
// nearest 8-bit value. none: neither, so the media layer draws.
enum class blend_rule { none, over_256, over_255 };

struct arithmetic {
  bool learned = false;
  bool zero_fill = false;         // widening shifts each component with zeros
  bool widen_known = false;       // widen[] holds the media layer's widening of every pixel
  std::vector<Uint32> widen;      // 5-6-5 value -> 32-bit pixel, as the media layer converts it
  Uint8 wide5[32], wide6[64];     // the widening of one component
  // The widening the newer library's blends use, which is not its conversion's: its blends
  // widen as SDL_GetRGB reads a pixel (the classic library's SDL_GetRGB repeats the high bits,
  // which its blends do not).
  Uint8 blend5[32], blend6[64];
  blend_rule wide_blend = blend_rule::none;  // a 32-bit picture blended onto 5-6-5
  blend_rule keyed_blend = blend_rule::none; // a keyed 5-6-5 picture blended onto 5-6-5
  bool wide_copy = false;         // a 32-bit picture copied onto 5-6-5, keeping the high bits
  bool blend_565 = false;         // 5-6-5 onto 5-6-5, the word-at-once blend
};

arithmetic rules;

Uint8 blend_component(blend_rule rule, unsigned s, unsigned d, unsigned alpha) {
  if (rule == blend_rule::over_256) return static_cast<Uint8>((s * alpha + d * (256 - alpha) + 255) >> 8);
  return static_cast<Uint8>(static_cast<int>(d) + (static_cast<int>(s) - static_cast<int>(d)) * static_cast<int>(alpha) / 255);
}

// The general blend of a 32-bit picture onto 5-6-5 by the newer library's rule, with the
// screen's components widened as that library widens them.
void blend_row_xrgb_255(const Uint32* src, Uint16* dst, int n, unsigned alpha) {
  if (alpha == 0) return; // the newer library draws nothing at all then
  for (int i = 0; i < n; i++) {
    const Uint32 s = src[i];
    const Uint32 d = dst[i];
    const Uint8 r = blend_component(blend_rule::over_255, (s >> 16) & 0xff, rules.blend5[d >> 11], alpha);
    const Uint8 g = blend_component(blend_rule::over_255, (s >> 8) & 0xff, rules.blend6[(d >> 5) & 63], alpha);
    const Uint8 b = blend_component(blend_rule::over_255, s & 0xff, rules.blend5[d & 31], alpha);
    dst[i] = static_cast<Uint16>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
  }
}

// The keyed blend by the newer library's rule: the key's pixels left alone, both pictures'
// components widened as it widens them.
void keyed_blend_row_565_255(const Uint16* src, Uint16* dst, int n, unsigned alpha, Uint32 key) {
  if (alpha == 0) return;
  for (int i = 0; i < n; i++) {
    const Uint32 s = src[i];
    if (s == key) continue;
    const Uint32 d = dst[i];
    const Uint8 r = blend_component(blend_rule::over_255, rules.blend5[s >> 11], rules.blend5[d >> 11], alpha);
    const Uint8 g = blend_component(blend_rule::over_255, rules.blend6[(s >> 5) & 63], rules.blend6[(d >> 5) & 63], alpha);
    const Uint8 b = blend_component(blend_rule::over_255, rules.blend5[s & 31], rules.blend5[d & 31], alpha);
    dst[i] = static_cast<Uint16>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
  }
}

void convert_row_table(const Uint16* in, Uint32* out, int n) {
  for (int x = 0; x < n; x++) out[x] = rules.widen[in[x]];
}

void zoom_row_table(const Uint16* in, const int* pick, Uint32* out, int n) {
  for (int x = 0; x < n; x++) out[x] = rules.widen[in[pick[x]]];
}

SDL_Surface* new_565(int w, int h) { return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xf800, 0x07e0, 0x001f, 0); }
SDL_Surface* new_xrgb(int w, int h) { return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xff0000, 0xff00, 0xff, 0); }

bool same_pixels(SDL_Surface* a, SDL_Surface* b) {
  const size_t bytes = static_cast<size_t>(a->w) * a->format->BytesPerPixel;
  for (int y = 0; y < a->h; y++)
    if (std::memcmp(row<Uint8>(a, y), row<Uint8>(b, y), bytes) != 0) return false;
  return true;
}

// Fills a picture with a fixed pseudo-random pattern of pixel bytes.
void pattern(SDL_Surface* s, Uint32 seed) {
  for (int y = 0; y < s->h; y++) {
    Uint8* p = row<Uint8>(s, y);
    for (int i = 0; i < s->w * s->format->BytesPerPixel; i++) {
      seed = seed * 1664525u + 1013904223u;
      p[i] = static_cast<Uint8>(seed >> 24);
    }
  }
}

// The opacities the probes try: both ends, the halves, and some in between.
const int probe_alphas[] = {0, 1, 2, 7, 31, 64, 100, 127, 128, 129, 200, 250, 254};

// Whether rows drawn by draw_row(source row, destination row, width, alpha) give, at every probe
// opacity, what the media layer's own blit of src onto a copy of base gives.
template <class DrawRow>
bool draws_as_media_layer(SDL_Surface* src, SDL_Surface* base, DrawRow draw_row) {
  SDL_Surface* theirs = new_565(base->w, base->h);
  SDL_Surface* ours = new_565(base->w, base->h);
  bool same = theirs && ours;
  for (int alpha : probe_alphas) {
    if (!same) break;
    SDL_BlitSurface(base, nullptr, theirs, nullptr);
    SDL_BlitSurface(base, nullptr, ours, nullptr);
    SDL_SetAlpha(src, SDL_SRCALPHA, static_cast<Uint8>(alpha));
    SDL_BlitSurface(src, nullptr, theirs, nullptr);
    for (int y = 0; y < ours->h; y++) draw_row(row<Uint8>(src, y), row<Uint16>(ours, y), ours->w, static_cast<unsigned>(alpha));
    same = same_pixels(theirs, ours);
  }
  if (theirs) SDL_FreeSurface(theirs);
  if (ours) SDL_FreeSurface(ours);
  return same;
}

// Learns once, by drawing small pictures with the media layer and with each known rule, which
// rules the media layer in use follows.
void learn_arithmetic() {
  if (rules.learned) return;
  rules.learned = true;
  // Widening: every 5-6-5 value converted by the media layer.
  SDL_Surface* all = new_565(256, 256);
  SDL_Surface* wide = new_xrgb(256, 256);
  if (all && wide) {
    for (int v = 0; v < 65536; v++) row<Uint16>(all, v / 256)[v % 256] = static_cast<Uint16>(v);
    if (SDL_BlitSurface(all, nullptr, wide, nullptr) == 0) {
      rules.widen.resize(65536);
      for (int v = 0; v < 65536; v++) rules.widen[static_cast<size_t>(v)] = row<Uint32>(wide, v / 256)[v % 256];
      for (int c = 0; c < 32; c++) rules.wide5[c] = static_cast<Uint8>(rules.widen[static_cast<size_t>(c) << 11] >> 16);
      for (int c = 0; c < 64; c++) rules.wide6[c] = static_cast<Uint8>(rules.widen[static_cast<size_t>(c) << 5] >> 8);
      bool zero_fill = true, per_component = true;
      for (Uint32 v = 0; v < 65536; v++) {
        const Uint32 w = rules.widen[v];
        const Uint32 parts = (Uint32{rules.wide5[v >> 11]} << 16) | (Uint32{rules.wide6[(v >> 5) & 63]} << 8) | rules.wide5[v & 31];
        if ((w & 0xffffff) != parts || (w >> 24) != (rules.widen[0] >> 24)) per_component = false;
        if (w != (((v & 0xf800) << 8) | ((v & 0x07e0) << 5) | ((v & 0x001f) << 3))) zero_fill = false;
      }
      rules.widen_known = per_component;
      rules.zero_fill = zero_fill;
    }
  }
  if (all) SDL_FreeSurface(all);
  if (wide) SDL_FreeSurface(wide);
  if (!rules.widen_known) return; // the blends below are written over the widening

  SDL_Surface* base = new_565(256, 64);
  SDL_Surface* wide_src = new_xrgb(256, 64);
  SDL_Surface* keyed_src = new_565(256, 64);
  if (base && wide_src && keyed_src) {
    for (int c = 0; c < 64; c++) {
      Uint8 r, g, b;
      SDL_GetRGB(static_cast<Uint32>((c & 31) << 11 | c << 5), base->format, &r, &g, &b);
      if (c < 32) rules.blend5[c] = r;
      rules.blend6[c] = g;
    }
    // Every 8-bit value of a 32-bit picture over every 5- and 6-bit value of the screen.
    for (int y = 0; y < 64; y++)
      for (int x = 0; x < 256; x++) {
        row<Uint16>(base, y)[x] = static_cast<Uint16>((y & 31) << 11 | y << 5 | (31 - (y & 31)));
        row<Uint32>(wide_src, y)[x] = static_cast<Uint32>(x << 16 | (255 - x) << 8 | (x ^ 0x5a));
      }
    SDL_SetAlpha(wide_src, 0, 255);
    SDL_Surface* copied = new_565(256, 64);
    if (copied) {
      SDL_BlitSurface(wide_src, nullptr, copied, nullptr);
      SDL_Surface* ours = new_565(256, 64);
      if (ours) {
        for (int y = 0; y < 64; y++) copy_row_xrgb(row<Uint32>(wide_src, y), row<Uint16>(ours, y), 256);
        rules.wide_copy = same_pixels(copied, ours);
        SDL_FreeSurface(ours);
      }
      SDL_FreeSurface(copied);
    }
    for (blend_rule rule : {blend_rule::over_256, blend_rule::over_255}) {
      if (rules.wide_blend != blend_rule::none) break;
      if (rule == blend_rule::over_256 && !rules.zero_fill) continue;
      const bool same = draws_as_media_layer(wide_src, base, [rule](const Uint8* in, Uint16* out, int n, unsigned a) {
        if (rule == blend_rule::over_256) blend_row_xrgb(reinterpret_cast<const Uint32*>(in), out, n, a);
        else blend_row_xrgb_255(reinterpret_cast<const Uint32*>(in), out, n, a);
      });
      if (same) rules.wide_blend = rule;
    }
    // Random 5-6-5 pairs, plain and keyed.
    pattern(base, 12345);
    pattern(keyed_src, 777);
    rules.blend_565 = draws_as_media_layer(keyed_src, base, [](const Uint8* in, Uint16* out, int n, unsigned a) {
      blend_row_565(reinterpret_cast<const Uint16*>(in), out, out, n, a);
    });
    const Uint32 key = row<Uint16>(keyed_src, 0)[0];
    for (int y = 0; y < 64; y += 3)
      for (int x = y % 4; x < 256; x += 2) row<Uint16>(keyed_src, y)[x] = static_cast<Uint16>(key);
    SDL_SetColorKey(keyed_src, SDL_SRCCOLORKEY, key);
    for (blend_rule rule : {blend_rule::over_256, blend_rule::over_255}) {
      if (rules.keyed_blend != blend_rule::none) break;
      if (rule == blend_rule::over_256 && !rules.zero_fill) continue;
      const bool same = draws_as_media_layer(keyed_src, base, [rule, key](const Uint8* in, Uint16* out, int n, unsigned a) {
        if (rule == blend_rule::over_256) keyed_blend_row_565(reinterpret_cast<const Uint16*>(in), out, n, a, key);
        else keyed_blend_row_565_255(reinterpret_cast<const Uint16*>(in), out, n, a, key);
      });
      if (same) rules.keyed_blend = rule;
    }
  }
  for (SDL_Surface* p : {base, wide_src, keyed_src})
    if (p) SDL_FreeSurface(p);
}
} // namespace

bool draw_onto_565(SDL_Surface* src, SDL_Surface* dst, int x, int y) {
  if (!fast_blits || !src || !dst) return false;
  // Only software pictures without a colour key: a hardware one may be drawn by the hardware.
  if (src->flags & (SDL_SRCCOLORKEY | SDL_RLEACCEL | SDL_HWSURFACE)) return false;
  const bool wide = is_xrgb(src->format);
  if (!is_565(dst->format) || !(wide || is_565(src->format))) return false;
  // The media layer ignores an alpha of 255 on a picture without an alpha channel. An opaque
  // 5-6-5 copy is a plain copy, which it does well.
  const bool blend = (src->flags & SDL_SRCALPHA) && src->format->alpha != 255;
  if (!blend && !wide) return false;
  learn_arithmetic();
  if (wide && !(blend ? rules.wide_blend != blend_rule::none : rules.wide_copy)) return false;
  if (!wide && !rules.blend_565) return false;

  blit_area a;
  if (!clip_like_media_layer(src, nullptr, dst, x, y, a)) return true; // nothing lands

  locked src_lock(src), dst_lock(dst);
  if (!src_lock.ok || !dst_lock.ok || !src->pixels || !dst->pixels) return false;
  const unsigned alpha = src->format->alpha;
  for (int r = 0; r < a.h; r++) {
    Uint16* out = row<Uint16>(dst, a.dy + r) + a.dx;
    if (!blend)
      copy_row_xrgb(row<Uint32>(src, a.sy + r) + a.sx, out, a.w);
    else if (wide && rules.wide_blend == blend_rule::over_256)
      blend_row_xrgb(row<Uint32>(src, a.sy + r) + a.sx, out, a.w, alpha);
    else if (wide)
      blend_row_xrgb_255(row<Uint32>(src, a.sy + r) + a.sx, out, a.w, alpha);
    else
      blend_row_565(row<Uint16>(src, a.sy + r) + a.sx, out, out, a.w, alpha);
  }
  return true;
}

bool copy_same_format(SDL_Surface* src, const SDL_Rect* srcrect, SDL_Surface* dst, int x, int y) {
  if (!fast_blits || !src || !dst || src == dst) return false;
  const SDL_PixelFormat *sf = src->format, *df = dst->format;
  if (!sf || !df || sf->palette || df->palette || sf->BytesPerPixel != df->BytesPerPixel ||
      sf->Rmask != df->Rmask || sf->Gmask != df->Gmask || sf->Bmask != df->Bmask || sf->Amask != df->Amask)
    return false;
  if (src->flags & (SDL_SRCCOLORKEY | SDL_RLEACCEL | SDL_HWSURFACE)) return false;
  // Surface alpha of 255 on a picture without an alpha channel is an opaque copy to the media
  // layer too; any other is a blend.
  if ((src->flags & SDL_SRCALPHA) && (sf->Amask || sf->alpha != 255)) return false;

  blit_area a;
  if (!clip_like_media_layer(src, srcrect, dst, x, y, a)) return true;

  locked src_lock(src), dst_lock(dst);
  if (!src_lock.ok || !dst_lock.ok || !src->pixels || !dst->pixels) return false;
  const int bpp = sf->BytesPerPixel;
  const size_t bytes = static_cast<size_t>(a.w) * static_cast<size_t>(bpp);
  for (int r = 0; r < a.h; r++)
    std::memcpy(row<Uint8>(dst, a.dy + r) + static_cast<ptrdiff_t>(a.dx) * bpp,
                row<Uint8>(src, a.sy + r) + static_cast<ptrdiff_t>(a.sx) * bpp, bytes);
  return true;
}

bool draw_565(SDL_Surface* src, const SDL_Rect* srcrect, SDL_Surface* dst, int x, int y) {
  if (!fast_blits || !src || !dst || src == dst) return false;
  if (!is_565(src->format) || !is_565(dst->format)) return false;
  if ((src->flags | dst->flags) & SDL_HWSURFACE) return false;
  // A locked surface is an error the media layer reports; leave that to it.
  if ((src->flags & SDL_RLEACCEL) || src->locked || dst->locked) return false;
  const bool keyed = src->flags & SDL_SRCCOLORKEY;
  // The media layer ignores an alpha of 255 on a picture without an alpha channel.
  const bool blend = (src->flags & SDL_SRCALPHA) && src->format->alpha != 255;
  if (blend) {
    learn_arithmetic();
    if (keyed ? rules.keyed_blend == blend_rule::none : !rules.blend_565) return false;
  }
  blit_area a;
  if (!clip_like_media_layer(src, srcrect, dst, x, y, a)) return true;
  locked src_lock(src), dst_lock(dst);
  if (!src_lock.ok || !dst_lock.ok || !src->pixels || !dst->pixels) return false;
  const Uint32 key = src->format->colorkey;
  const unsigned alpha = src->format->alpha;
  const size_t bytes = static_cast<size_t>(a.w) * 2;
  for (int r = 0; r < a.h; r++) {
    const Uint16* in = row<Uint16>(src, a.sy + r) + a.sx;
    Uint16* out = row<Uint16>(dst, a.dy + r) + a.dx;
    if (keyed && blend && rules.keyed_blend == blend_rule::over_256)
      keyed_blend_row_565(in, out, a.w, alpha, key);
    else if (keyed && blend)
      keyed_blend_row_565_255(in, out, a.w, alpha, key);
    else if (keyed)
      keyed_copy_row_565(in, out, a.w, key);
    else if (blend)
      blend_row_565(in, out, out, a.w, alpha);
    else
      std::memcpy(out, in, bytes);
  }
  return true;
}

bool cross_fade_565(SDL_Surface* under, SDL_Surface* over, SDL_Surface* dst) {
  if (!fast_blits || !under || !over || !dst || under == dst || over == dst) return false;
  if (!is_565(under->format) || !is_565(over->format) || !is_565(dst->format)) return false;
  if ((under->flags | over->flags | dst->flags) & SDL_HWSURFACE) return false;
  if ((under->flags | over->flags) & (SDL_SRCCOLORKEY | SDL_RLEACCEL)) return false;
  if (under->locked || over->locked || dst->locked) return false;
  // The old picture is copied opaquely; the new one must be a blend, the whole screen over it.
  if ((under->flags & SDL_SRCALPHA) && under->format->alpha != 255) return false;
  if (!(over->flags & SDL_SRCALPHA) || over->format->alpha == 255) return false;
  const SDL_Rect& clip = dst->clip_rect;
  if (clip.x != 0 || clip.y != 0 || clip.w != dst->w || clip.h != dst->h) return false;
  if (under->w != dst->w || under->h != dst->h || over->w != dst->w || over->h != dst->h) return false;
  learn_arithmetic();
  if (!rules.blend_565) return false;
  locked under_lock(under), over_lock(over), dst_lock(dst);
  if (!under_lock.ok || !over_lock.ok || !dst_lock.ok || !under->pixels || !over->pixels || !dst->pixels)
    return false;
  for (int y = 0; y < dst->h; y++)
    blend_row_565(row<Uint16>(over, y), row<Uint16>(under, y), row<Uint16>(dst, y), dst->w, over->format->alpha);
  return true;
}

bool convert_565_to_xrgb(SDL_Surface* from, SDL_Surface* to) {
  if (!fast_blits || !from || !to || from->w != to->w || from->h != to->h) return false;
  if (!is_565(from->format) || !is_xrgb(to->format) || ((from->flags | to->flags) & SDL_HWSURFACE)) return false;
  learn_arithmetic();
  if (!rules.widen_known) return false;
  locked from_lock(from), to_lock(to);
  if (!from_lock.ok || !to_lock.ok || !from->pixels || !to->pixels) return false;
  for (int y = 0; y < from->h; y++) {
    if (rules.zero_fill)
      convert_row_565(row<Uint16>(from, y), row<Uint32>(to, y), from->w);
    else
      convert_row_table(row<Uint16>(from, y), row<Uint32>(to, y), from->w);
  }
  return true;
}

namespace {
// A 32-bit picture of w x h whose pixels hold their own number, row by row.
SDL_Surface* numbered(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xff0000, 0xff00, 0xff, 0);
  if (!s) return nullptr;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) row<Uint32>(s, y)[x] = static_cast<Uint32>(y * w + x);
  return s;
}

// The row of numbers and the column of numbers for pictures of one size, kept between steps.
struct numbers {
  int w = 0, h = 0;
  SDL_Surface* across = nullptr; // w x 1
  SDL_Surface* down = nullptr;   // 1 x h
  bool ready_for(int pw, int ph) {
    if (pw != w || ph != h) {
      if (across) SDL_FreeSurface(across);
      if (down) SDL_FreeSurface(down);
      across = numbered(pw, 1);
      down = numbered(1, ph);
      w = pw;
      h = ph;
    }
    return across && down;
  }
};

// Which column (or row) of the picture each column (or row) of the zoomed copy shows: the
// numbers zoomSurface puts in its copy of a numbered picture.
bool read_pick(SDL_Surface* zoomed, bool columns, int limit, std::vector<int>& pick) {
  if (!zoomed) return false;
  const int n = columns ? zoomed->w : zoomed->h;
  pick.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; i++) {
    const Uint32 v = columns ? row<Uint32>(zoomed, 0)[i] : row<Uint32>(zoomed, i)[0];
    if (v >= static_cast<Uint32>(limit)) return false;
    pick[static_cast<size_t>(i)] = static_cast<int>(v);
  }
  return n > 0;
}
} // namespace

namespace {
std::vector<int> pick_x, pick_y; // the last zoom's: which column and row each pixel shows

// Which column and row of `from` each column and row of its zoomed copy shows.
bool zoom_picks(SDL_Surface* from, double zoom_x, double zoom_y) {
  static numbers numbers_for;
  if (!numbers_for.ready_for(from->w, from->h)) return false;
  SDL_Surface* across = zoomSurface(numbers_for.across, zoom_x, zoom_y, SMOOTHING_OFF);
  SDL_Surface* down = zoomSurface(numbers_for.down, zoom_x, zoom_y, SMOOTHING_OFF);
  const bool picked = read_pick(across, true, from->w, pick_x) && read_pick(down, false, from->h, pick_y);
  if (across) SDL_FreeSurface(across);
  if (down) SDL_FreeSurface(down);
  return picked;
}
} // namespace

SDL_Surface* zoom_565_to_xrgb(SDL_Surface* from, double zoom_x, double zoom_y, std::vector<uint32_t>* storage) {
  if (!fast_blits || !from || !is_565(from->format) || (from->flags & SDL_HWSURFACE)) return nullptr;
  learn_arithmetic();
  if (!rules.widen_known) return nullptr;
  if (!zoom_picks(from, zoom_x, zoom_y)) return nullptr;

  const int w = static_cast<int>(pick_x.size()), h = static_cast<int>(pick_y.size());
  SDL_Surface* out = nullptr;
  if (storage) {
    const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
    if (storage->capacity() < pixels) {
      // The game's zooms grow up to the picture's own size: room for that at once, and no more
      // (growing a vector step by step would leave it up to twice as large).
      const size_t whole = static_cast<size_t>(from->w) * static_cast<size_t>(from->h);
      std::vector<uint32_t>().swap(*storage);
      storage->reserve(pixels > whole ? pixels : whole);
    }
    if (storage->size() < pixels) storage->resize(pixels);
    out = SDL_CreateRGBSurfaceFrom(storage->data(), w, h, 32, w * 4, 0xff0000, 0xff00, 0xff, 0);
  } else {
    out = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xff0000, 0xff00, 0xff, 0);
  }
  if (!out) return nullptr;
  locked from_lock(from);
  if (!from_lock.ok || !from->pixels) {
    SDL_FreeSurface(out);
    return nullptr;
  }
  for (int y = 0; y < h; y++) {
    const Uint16* in = row<Uint16>(from, pick_y[static_cast<size_t>(y)]);
    if (rules.zero_fill)
      zoom_row_565(in, pick_x.data(), row<Uint32>(out, y), w);
    else
      zoom_row_table(in, pick_x.data(), row<Uint32>(out, y), w);
  }
  return out;
}

bool zoom_step_565(SDL_Surface* under, SDL_Surface* over, double zoom_x, double zoom_y, bool shown, int x, int y,
                   int alpha, SDL_Surface* dst) {
  if (!fast_blits || !under || !over || !dst || under == dst || over == dst) return false;
  if (!is_565(under->format) || !is_565(over->format) || !is_565(dst->format)) return false;
  if ((under->flags | over->flags | dst->flags) & SDL_HWSURFACE) return false;
  // The old picture must be a plain copy of the whole screen, as copy_same_format makes it.
  if ((under->flags & (SDL_SRCCOLORKEY | SDL_RLEACCEL)) || ((under->flags & SDL_SRCALPHA) && under->format->alpha != 255))
    return false;
  if (under->locked || over->locked || dst->locked || under->w != dst->w || under->h != dst->h) return false;
  const SDL_Rect& clip = dst->clip_rect;
  if (clip.x != 0 || clip.y != 0 || clip.w != dst->w || clip.h != dst->h) return false;
  const bool blend = alpha >= 0 && alpha != 255; // the media layer draws an alpha of 255 opaquely
  // The zoomed copy is widened to 32 bits and drawn back onto 5-6-5 by the media layer's own
  // arithmetic, which this pass must give pixel for pixel.
  learn_arithmetic();
  if (!rules.widen_known || (blend ? rules.wide_blend == blend_rule::none : !rules.wide_copy)) return false;
  if (!zoom_picks(over, zoom_x, zoom_y)) return false;
  locked under_lock(under), over_lock(over), dst_lock(dst);
  if (!under_lock.ok || !over_lock.ok || !dst_lock.ok || !under->pixels || !over->pixels || !dst->pixels) return false;

  blit_area a{0, 0, 0, 0, 0, 0};
  const int w = static_cast<int>(pick_x.size()), h = static_cast<int>(pick_y.size());
  if (!shown || !clip_like_media_layer(w, h, nullptr, dst, x, y, a)) a.h = 0; // nothing of the copy lands
  static std::vector<Uint16> picked; // one row of the zoomed copy, before widening
  if (picked.size() < static_cast<size_t>(a.w > 0 ? a.w : 0)) picked.resize(static_cast<size_t>(a.w));
  static std::vector<Uint32> widened; // the same row widened, for the newer library's blend
  if (blend && rules.wide_blend == blend_rule::over_255 && widened.size() < picked.size()) widened.resize(picked.size());
  const size_t row_bytes = static_cast<size_t>(dst->w) * 2;
  for (int py = 0; py < dst->h; py++) {
    const Uint16* old_row = row<Uint16>(under, py);
    Uint16* out = row<Uint16>(dst, py);
    if (py < a.dy || py >= a.dy + a.h) {
      std::memcpy(out, old_row, row_bytes);
      continue;
    }
    // The old picture beside the zoomed one, and the zoomed one's row over it.
    std::memcpy(out, old_row, static_cast<size_t>(a.dx) * 2);
    const int right = a.dx + a.w;
    std::memcpy(out + right, old_row + right, static_cast<size_t>(dst->w - right) * 2);
    const Uint16* source_row = row<Uint16>(over, pick_y[static_cast<size_t>(a.sy + py - a.dy)]);
    // Opaque, widening and narrowing again give back the very 5-6-5 pixel: it is copied as it is.
    if (blend && rules.wide_blend == blend_rule::over_256) {
      gather_row_565(source_row, pick_x.data() + a.sx, picked.data(), a.w);
      blend_widened_row_565(picked.data(), old_row + a.dx, out + a.dx, a.w, static_cast<unsigned>(alpha));
    } else if (blend) {
      gather_row_565(source_row, pick_x.data() + a.sx, picked.data(), a.w);
      for (int i = 0; i < a.w; i++) widened[static_cast<size_t>(i)] = rules.widen[picked[static_cast<size_t>(i)]];
      std::memcpy(out + a.dx, old_row + a.dx, static_cast<size_t>(a.w) * 2);
      blend_row_xrgb_255(widened.data(), out + a.dx, a.w, static_cast<unsigned>(alpha));
    } else {
      gather_row_565(source_row, pick_x.data() + a.sx, out + a.dx, a.w);
    }
  }
  return true;
}

bool display_takes_rgb24() {
  // The bytes of a 24-bit pixel are read as the media layer reads them on a little-endian machine.
  if (SDL_BYTEORDER != SDL_LIL_ENDIAN) return false;
  if (!fast_blits || !screen || !is_565(screen->format)) return false;
  // The copy would be a hardware surface where the display can blit in hardware.
  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  return !((screen->flags & SDL_HWSURFACE) && (!info || info->blit_hw));
}

void narrow_rgb24_row(const uint8_t* in, uint16_t* out, int n) { narrow_row_rgb24<0, 2>(in, out, n); }

SDL_Surface* display_format_rgb24(SDL_Surface* picture) {
  if (!picture || !display_takes_rgb24()) return nullptr;
  const SDL_PixelFormat* f = picture->format;
  if (!f || f->palette || f->BytesPerPixel != 3 || f->Amask != 0 || f->Gmask != 0xff00) return nullptr;
  if (!((f->Rmask == 0xff && f->Bmask == 0xff0000) || (f->Rmask == 0xff0000 && f->Bmask == 0xff))) return nullptr;
  // A keyed or translucent picture carries more than its pixels into the copy.
  if (picture->flags & (SDL_SRCCOLORKEY | SDL_SRCALPHA | SDL_RLEACCELOK | SDL_HWSURFACE)) return nullptr;

  SDL_Surface* out = SDL_CreateRGBSurface(SDL_SWSURFACE, picture->w, picture->h, 16, 0xf800, 0x07e0, 0x001f, 0);
  if (!out) return nullptr;
  locked in_lock(picture);
  if (!in_lock.ok || !picture->pixels) {
    SDL_FreeSurface(out);
    return nullptr;
  }
  // Red is the first or the third byte of a pixel; green is always the second.
  const bool red_first = f->Rmask == 0xff;
  for (int y = 0; y < picture->h; y++) {
    if (red_first)
      narrow_row_rgb24<0, 2>(row<const Uint8>(picture, y), row<Uint16>(out, y), picture->w);
    else
      narrow_row_rgb24<2, 0>(row<const Uint8>(picture, y), row<Uint16>(out, y), picture->w);
  }
  return out;
}
