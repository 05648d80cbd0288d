// Exact fast paths for the blits that the transitions repeat over the whole screen in every step,
// and for converting decoded pictures to the display's format. The media layer does these in
// generic per-pixel loops; each function here gives the very pixels that the media layer's own
// blit gives, and returns false (or null) for any surface it does not know, so that the caller
// takes the media layer's way. tests/unit/test_perf_identity.cpp holds them to that.
#pragma once

#include <cstdint>
#include <vector>

struct SDL_Surface;
struct SDL_Rect;

// Switched off, every caller takes the media layer's way (the identity test renders both ways).
extern bool fast_blits;

// SDL_BlitSurface(src, NULL, dst, (x, y)) for src 16-bit 5-6-5 with per-surface alpha, or 32-bit
// 8-8-8 without an alpha channel, opaque or with per-surface alpha; no colour key; dst 5-6-5.
bool draw_onto_565(SDL_Surface* src, SDL_Surface* dst, int x, int y);

// The cross-fade's step in one pass: SDL_BlitSurface(under, NULL, dst, NULL) followed by
// SDL_BlitSurface(over, NULL, dst, NULL), for three 5-6-5 pictures of the screen's size, over
// blended with its per-surface alpha. The two passes read and wrote the screen twice.
bool cross_fade_565(SDL_Surface* under, SDL_Surface* over, SDL_Surface* dst);

// SDL_BlitSurface(src, srcrect, dst, (x, y)) between two pictures of one format where it is a
// plain copy (no colour key, no blend), row by row with the C library's copy, which took a third
// of the time of the media layer's own copy routine for a full screen.
bool copy_same_format(SDL_Surface* src, const SDL_Rect* srcrect, SDL_Surface* dst, int x, int y);

// SDL_BlitSurface(src, srcrect, dst, (x, y)) for a 5-6-5 picture onto a 5-6-5 one, both in
// memory: opaque, colour-keyed, with per-surface alpha, or keyed with per-surface alpha. These are
// the game's pictures, cells, sheets and particles, whose per-call cost in the media layer was as
// large as their pixels'.
bool draw_565(SDL_Surface* src, const SDL_Rect* srcrect, SDL_Surface* dst, int x, int y);

// Copies every pixel of a 5-6-5 picture into a 32-bit 8-8-8 picture of the same size.
bool convert_565_to_xrgb(SDL_Surface* from, SDL_Surface* to);

// The copy that zoomSurface(from widened to 32 bits, zoom_x, zoom_y, SMOOTHING_OFF) makes, made
// straight from the 5-6-5 picture without the widened one; null when it cannot be made so. With
// storage, the copy's pixels live there (grown as needed) instead of in memory of its own: a
// zoom makes a copy in every step, and fresh memory for each cost more than the copying. Such a
// copy is good until the next call with the same storage, and freeing it leaves the storage.
SDL_Surface* zoom_565_to_xrgb(SDL_Surface* from, double zoom_x, double zoom_y,
                              std::vector<uint32_t>* storage = nullptr);

// One zoom step in one pass: screen2_screen of `under` (the old picture), then the copy that
// zoom_565_to_xrgb(over, zoom_x, zoom_y) would make drawn over it at (x, y) as draw_onto_565 draws
// it, with surface alpha `alpha` (-1: none) and only when `shown`. Each row of the zoomed picture
// is gathered into a short buffer and blended straight onto the screen, and the old picture is
// copied only beside it: the whole zoomed copy is never made (nothing reads it afterwards). False
// for surfaces it does not know (then nothing is drawn).
bool zoom_step_565(SDL_Surface* under, SDL_Surface* over, double zoom_x, double zoom_y, bool shown, int x, int y,
                   int alpha, SDL_Surface* dst);

// A decoded 24-bit picture in the display's format, as SDL_DisplayFormat makes it; null when the
// picture or the display is of another kind.
SDL_Surface* display_format_rgb24(SDL_Surface* picture);
// Whether display_format_rgb24 takes 24-bit pictures for this display (5-6-5, in memory, fast
// paths on), and its conversion of one row whose pixels are red, green, blue bytes in that order.
bool display_takes_rgb24();
void narrow_rgb24_row(const uint8_t* in, uint16_t* out, int n);
