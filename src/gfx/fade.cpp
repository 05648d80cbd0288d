// Screen transitions: cross-fades, slides, zoom, wipes, interlaced lines and blinds, painted one
// step per frame from the back buffers onto the display.
#include "gfx/fade.h"

#include <SDL/SDL.h>
#include <SDL/SDL_rotozoom.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "gfx/display.h"
#include "gfx/fast_blit.h"
#include "gfx/float_int.h"
#include "gfx/pixel.h"

namespace {
// A transition of fewer than one step would never end or run backwards; it lasts one step.
int effective_frames(int frames) { return frames < 1 ? 1 : frames; }

int min_int(int a, int b) { return a < b ? a : b; }

// The media layer's surfaces keep their pitch in 16 bits, so a 32-bit zoomed copy can be at
// most this wide; a larger zoom is treated as a copy that cannot be made.
const int max_zoom_side = 16383;

// Back buffer 1 in 32 bits without an alpha channel, the source of every zoom step. The zoom
// library works on 32-bit pictures; given the 16-bit back buffer it would convert it into a
// fresh picture with an alpha channel in every step, and the media layer ignores the surface
// alpha of such pictures, so the zoomed picture could not fade in.
SDL_Surface* zoom_source;

SDL_Surface* refresh_zoom_source(SDL_Surface* from) {
  if (zoom_source && (zoom_source->w != from->w || zoom_source->h != from->h)) {
    SDL_FreeSurface(zoom_source);
    zoom_source = nullptr;
  }
  if (!zoom_source) {
    zoom_source = SDL_CreateRGBSurface(SDL_SWSURFACE, from->w, from->h, 32, 0x00ff0000, 0x0000ff00,
                                       0x000000ff, 0);
    if (!zoom_source) return nullptr;
  }
  // Converted with the media layer's arithmetic but without its generic per-pixel loop, which
  // cost more than all the rest of a zoom step.
  if (convert_565_to_xrgb(from, zoom_source)) return zoom_source;
  // An opaque copy, whatever surface alpha an earlier transition left on the back buffer.
  Uint32 alpha_flags = from->flags & (SDL_SRCALPHA | SDL_RLEACCELOK);
  Uint8 alpha = from->format->alpha;
  if (alpha_flags) SDL_SetAlpha(from, 0, alpha);
  int result = SDL_BlitSurface(from, nullptr, zoom_source, nullptr);
  if (alpha_flags) SDL_SetAlpha(from, alpha_flags, alpha);
  return result < 0 ? nullptr : zoom_source;
}

void set_buffer_alpha(int n, int a, const char* message) {
  if (!screen2[n]) return;
  if (SDL_SetAlpha(screen2[n], SDL_SRCALPHA, static_cast<Uint8>(a)) < 0) std::fprintf(stderr, "%s", message);
}

// screen2_screen(n, x, y) for a picture that is being faded or zoomed in: the same pixels, drawn
// by the exact fast path where the formats allow it.
void blend_buffer(int n, int x, int y) {
  if (draw_enabled && screen2[n] && screen && draw_onto_565(screen2[n], screen, x, y)) return;
  if (n == 2 && screen2[2]) {
    // The zoomed copy by its own size: zoomSurface makes it two guard rows taller and then lowers
    // its height, which the newer SDL 1.2 does not pass on to its blit, so the whole surface drew
    // a black line of two rows under the zoomed picture there.
    screen2_screen(2, x, y, 0, 0, screen2[2]->w, screen2[2]->h);
    return;
  }
  screen2_screen(n, x, y);
}

// Fills a surface with one pixel value: a row at a time where the pixels are 16-bit, pixel by
// pixel through put_pixel otherwise. The caller has locked it.
void fill_buffer(SDL_Surface* s, int width, int height, uint32_t colour) {
  if (s->format->BytesPerPixel == 2 && s->pixels) {
    const int w = width < s->w ? width : s->w, h = height < s->h ? height : s->h;
    for (int py = 0; py < h; py++) {
      Uint16* line = reinterpret_cast<Uint16*>(static_cast<Uint8*>(s->pixels) + static_cast<ptrdiff_t>(py) * s->pitch);
      for (int px = 0; px < w; px++) line[px] = static_cast<Uint16>(colour);
    }
    return;
  }
  for (int py = 0; py < height; py++)
    for (int px = 0; px < width; px++) put_pixel(px, py, colour, s);
}
} // namespace

void fade::set_color(int r, int g, int b) {
  red = r;
  green = g;
  blue = b;
}

void fade::start() {
  step = 1;
  finished = 0;
  const int f = effective_frames(frames);
  const int width = screen_width(), height = screen_height();
  alpha_step = 255.0f / static_cast<float>(f);
  if (type == 2 || type == 4 || type == 5 || type == 6) {
    move_step_1 = static_cast<float>(distance_1) / static_cast<float>(f);
    move_step_2 = static_cast<float>(distance_2) / static_cast<float>(f);
  }
  if ((type == 3 || type == 4) && screen2[1]) {
    uint32_t colour = map_color(red, green, blue);
    // A buffer that cannot be locked must not be written; it keeps its picture.
    if (lock_surface(screen2[1])) {
      fill_buffer(screen2[1], width, height, colour);
      unlock_surface(screen2[1]);
    }
  }
  if (type == 6) {
    zoom_step_x = static_cast<float>((1.0 - zoom_start_x) / f);
    zoom_step_y = static_cast<float>((1.0 - zoom_start_y) / f);
  }
  const int length = direction <= 2 ? height : width;
  if (type == 7 || type == 8) size_step = static_cast<float>(length) / static_cast<float>(f);
  // Without at least one blind there is no blind width; maluj paints nothing for it.
  if (type == 9 && distance_1 >= 1) {
    distance_2 = static_cast<int>(std::ceil(static_cast<float>(length) / static_cast<float>(distance_1)));
    size_step = static_cast<float>(distance_2) / static_cast<float>(f);
  }
}

bool fade::position(int& px, int& py) const {
  const int p1 = min_int(trunc_to_int(static_cast<float>(step) * move_step_1), distance_1);
  const int p2 = min_int(trunc_to_int(static_cast<float>(step) * move_step_2), distance_2);
  const int d1 = distance_1, d2 = distance_2;
  switch (direction) {
  case 1: px = 0; py = d1 - p1; return true;
  case 2: px = 0; py = p1 - d1; return true;
  case 3: px = d1 - p1; py = 0; return true;
  case 4: px = p1 - d1; py = 0; return true;
  case 5: px = d2 - p2; py = d1 - p1; return true;
  case 6: px = d2 - p2; py = p1 - d1; return true;
  case 7: px = d1 - p1; py = p2 - d2; return true; // the distances change axes here
  case 8: px = p1 - d1; py = p2 - d2; return true;
  default: return false;
  }
}

int fade::opacity() const { return min_int(trunc_to_int(static_cast<float>(step) * alpha_step), 255); }

void fade::paint_cross_fade(const char* message) {
  set_buffer_alpha(1, opacity(), message);
  if (draw_enabled && cross_fade_565(screen2[0], screen2[1], screen)) return; // both steps at once
  screen2_screen(0, 0, 0);
  blend_buffer(1, 0, 0);
}

void fade::paint_slide(bool repaint_old, const char* message) {
  int px = 0, py = 0;
  if (repaint_old) {
    screen2_screen(0, 0, 0);
    set_buffer_alpha(1, opacity(), message);
  }
  if (position(px, py)) blend_buffer(1, px, py);
}

void fade::paint_zoom() {
  // The product is taken in single precision, the limit and the factors in double precision.
  double zx = static_cast<float>(step) * zoom_step_x;
  double zy = static_cast<float>(step) * zoom_step_y;
  if (zx > 1.0 - zoom_start_x) zx = static_cast<float>(1.0 - zoom_start_x);
  if (zy > 1.0 - zoom_start_y) zy = static_cast<float>(1.0 - zoom_start_y);
  const double factor_x = zoom_start_x + zx, factor_y = zoom_start_y + zy;

  if (screen2[2]) SDL_FreeSurface(screen2[2]);
  screen2[2] = nullptr;
  // A copy that cannot be made (too large, no memory) leaves this step without the new picture.
  // Negative factors mirror the picture; its size follows their magnitude.
  const double magnitude_x = std::fabs(factor_x), magnitude_y = std::fabs(factor_y);
  const bool makeable = screen2[1] && magnitude_x * screen2[1]->w <= max_zoom_side &&
                        magnitude_y * screen2[1]->h <= max_zoom_side;
  int px = 0, py = 0;
  const bool shown = position(px, py);
  // The old picture and the zoomed new one in one pass over the screen, where the formats allow.
  if (makeable && draw_enabled &&
      zoom_step_565(screen2[0], screen2[1], factor_x, factor_y, shown, px, py, zoom_alpha == 1 ? opacity() : -1, screen))
    return;
  screen2_screen(0);
  if (!makeable) return;
  // The zoomed copy straight from the back buffer where it can be made so; the widened picture
  // that zoomSurface needs otherwise is then never made.
  static std::vector<uint32_t> zoomed_pixels; // the last step's copy was freed above
  screen2[2] = zoom_565_to_xrgb(screen2[1], factor_x, factor_y, &zoomed_pixels);
  if (!screen2[2]) {
    SDL_Surface* source = refresh_zoom_source(screen2[1]);
    if (!source) return;
    screen2[2] = zoomSurface(source, factor_x, factor_y, SMOOTHING_OFF);
  }
  if (!screen2[2]) return;
  if (zoom_alpha == 1 && SDL_SetAlpha(screen2[2], SDL_SRCALPHA, static_cast<Uint8>(opacity())) < 0)
    std::fprintf(stderr, "Alpha error: fade::maluj() type6 ");
  if (shown) blend_buffer(2, px, py);
}

void fade::paint_wipe() {
  const int width = screen_width(), height = screen_height();
  const int s = trunc_to_int(static_cast<float>(step) * size_step);
  // The rest of the screen repeats the edge line, copied one line at a time.
  switch (direction) {
  case 1: {
    const int shown = min_int(s, height);
    if (shown <= 0) return;
    screen2_screen(1, 0, 0, 0, 0, width, shown);
    for (int row = shown; row < height; row++) screen2_screen(1, 0, row, 0, shown, width, 1);
    break;
  }
  case 2: {
    const int shown = min_int(s, height);
    if (shown <= 0) return;
    const int edge = height - shown;
    screen2_screen(1, 0, edge, 0, edge, width, shown);
    for (int row = edge - 1; row >= 0; row--) screen2_screen(1, 0, row, 0, edge, width, 1);
    break;
  }
  case 3: {
    const int shown = min_int(s, width);
    if (shown <= 0) return;
    screen2_screen(1, 0, 0, 0, 0, shown, height);
    for (int col = shown; col < width; col++) screen2_screen(1, col, 0, shown, 0, 1, height);
    break;
  }
  case 4: {
    const int shown = min_int(s, width);
    if (shown <= 0) return;
    const int edge = width - shown;
    screen2_screen(1, edge, 0, edge, 0, shown, height);
    for (int col = edge - 1; col >= 0; col--) screen2_screen(1, col, 0, edge, 0, 1, height);
    break;
  }
  default:
    break;
  }
}

// Types 8 and 9 repaint, in every step, the old picture and everything revealed so far, not
// only what the step adds: on a display that flips between two pages the page being drawn
// holds a frame from two steps ago, and a single-page display ends up with the same picture.
void fade::paint_lines() {
  if (direction != 1 && direction != 3) return;
  const int width = screen_width(), height = screen_height();
  const int length = direction == 1 ? height : width;
  const int band = trunc_to_int(size_step);
  screen2_screen(0);
  // The lines of every step so far, each step painting from S' - trunc(size_step) to S' + 1.
  for (int k = 1; k <= step; k++) {
    int s = trunc_to_int(static_cast<float>(k) * size_step);
    if (s % 2 != 0) s--;
    const int shown = min_int(s, length);
    int first = shown - band;
    if (first < 0) first = first % 2 == 0 ? 0 : 1; // lines above the edge are skipped anyway
    for (int line = first; line < shown + 2; line += 2) {
      if (line < 0 || line >= length) continue;
      const int mirror = length - 1 - line;
      if (direction == 1) {
        screen2_screen(1, 0, line, 0, line, width, 1);
        screen2_screen(1, 0, mirror, 0, mirror, width, 1);
      } else {
        screen2_screen(1, line, 0, line, 0, 1, height);
        screen2_screen(1, mirror, 0, mirror, 0, 1, height);
      }
    }
  }
}

void fade::paint_blinds() {
  if (distance_1 < 1) return; // no blinds, nothing to open
  const int width = screen_width(), height = screen_height();
  const int blind = distance_2;
  if (blind < 1) return;
  const int open = min_int(trunc_to_int(static_cast<float>(step) * size_step), blind);
  if (direction < 1 || direction > 4) return;
  const int length = direction <= 2 ? height : width;
  screen2_screen(0);
  if (open <= 0) return;
  // Blinds that start past the screen's far edge would copy nothing.
  for (int k = 0; k < distance_1 && static_cast<long long>(k) * blind < length; k++) {
    const int edge = k * blind;
    switch (direction) {
    case 1: screen2_screen(1, 0, edge, 0, edge, width, open); break;
    case 2: screen2_screen(1, 0, height - edge - open, 0, height - edge - open, width, open); break;
    case 3: screen2_screen(1, edge, 0, edge, 0, open, height); break;
    case 4: screen2_screen(1, width - edge - open, 0, width - edge - open, 0, open, height); break;
    default: break;
    }
  }
}

void fade::maluj() {
  if (finished != 1) {
    switch (type) {
    case 1:
    case 3: paint_cross_fade("Alpha error: fade::maluj() type1"); break;
    case 2:
    case 4: paint_slide(true, "Alpha error: fade::maluj() type2 or type4"); break;
    case 5: paint_slide(false, nullptr); break;
    case 6: paint_zoom(); break;
    case 7: paint_wipe(); break;
    case 8: paint_lines(); break;
    case 9: paint_blinds(); break;
    default: break; // unknown types paint nothing but still run their steps
    }
  }
  if (step > effective_frames(frames))
    finished = 1;
  else
    step++;
}
