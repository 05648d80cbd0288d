// A level's background and tile sheet, kept while the group of levels stays the same, and decoded
// in steps over the frames of the level's title when it changes: decoding both in the frame that
// started the level cost 4 to 8 M instructions, several frames' worth on the handheld.
#include "game/picture_set.h"

#include <SDL/SDL.h>

#include <cstdio>
#include <string>

#include "core/globals.h"
#include "core/settings.h"
#include "gfx/display.h"
#include "gfx/sprite.h"
#include "gfx/stepped_picture.h"

namespace {
// Frames the decoding is spread over: the title's zoom lasts a second (20 frames) and the title
// stands at least one more, so both pictures are ready before the backdrop is drawn.
const int spread_frames = 16;

// One of the two sprites: the file it holds (as long as it still holds the picture put there),
// and the file on its way into it.
struct held_picture {
  sprite* target;
  std::string name;
  SDL_Surface* surface = nullptr;
  stepped_picture pending;
};
held_picture back{&pic_back, "", nullptr, {}};
held_picture cells{&pic_cells, "", nullptr, {}};
held_picture* const both[2] = {&back, &cells};
int rows_per_frame; // the share of rows a frame decodes, set when decoding starts

bool same_format(const SDL_PixelFormat* a, const SDL_PixelFormat* b) {
  return a && b && a->BitsPerPixel == b->BitsPerPixel && a->Rmask == b->Rmask && a->Gmask == b->Gmask &&
         a->Bmask == b->Bmask && a->Amask == b->Amask;
}

// Whether the sprite holds that file, converted for the display as it is now (a re-opened display
// may have another format, and its pictures were loaded again).
bool holds(const held_picture& h, const std::string& name) {
  return !h.name.empty() && h.name == name && h.surface && h.target->surface == h.surface && screen &&
         same_format(h.surface->format, screen->format);
}

void loaded_whole(held_picture& h, const std::string& name) {
  h.pending.cancel();
  if (h.target->Load(data_dir, name.c_str(), 0, 0) == 0) {
    h.name = name;
    h.surface = h.target->surface;
  } else {
    h.name.clear(); // the sprite keeps its last picture, whatever that was
  }
}

void want(held_picture& h, const std::string& name) {
  if (holds(h, name)) {
    h.pending.cancel();
    return;
  }
  if (h.pending.active() && h.pending.name() == name) return; // already on its way
  if (!h.pending.begin(data_dir, name.c_str())) loaded_whole(h, name);
}

void set_cell_frames() {
  // Loading makes a picture one whole frame; the tile sheet's frames are cells.
  pic_cells.frame_w = static_cast<float>(24 * scale);
  pic_cells.frame_h = static_cast<float>(24 * scale);
}

void adopt(held_picture& h) {
  if (!h.pending.active()) return;
  const std::string name = h.pending.name();
  h.pending.advance(1 << 30);
  if (SDL_Surface* picture = h.pending.take()) {
    h.target->Adopt(picture);
    h.name = name;
    h.surface = picture;
    if (&h == &cells) set_cell_frames();
  } else {
    // As a sprite's loading reports a picture it cannot decode; the sprite keeps its picture.
    std::fprintf(stderr, "Couldn't load %s: %s\n", name.c_str(), SDL_GetError());
    h.name.clear();
  }
}
} // namespace

void start_picture_set(int level) {
  if (level > 80) return; // no group
  const int group = level <= 10 ? 1 : (level - 1) / 10 + 1;
  char back_name[16], cells_name[16];
  std::snprintf(back_name, sizeof back_name, "%d.jpg", group);
  if (group == 1)
    std::snprintf(cells_name, sizeof cells_name, "klocki.jpg");
  else
    std::snprintf(cells_name, sizeof cells_name, "klocki%d.jpg", group);
  want(back, back_name);
  want(cells, cells_name);
  const int left = back.pending.rows_left() + cells.pending.rows_left();
  rows_per_frame = (left + spread_frames - 1) / spread_frames;
  if (rows_per_frame < 16) rows_per_frame = 16; // the library decodes up to 16 rows at once anyway
}

void advance_picture_set() {
  int rows = rows_per_frame;
  for (held_picture* h : both) {
    const int share = h->pending.rows_left() < rows ? h->pending.rows_left() : rows;
    if (share > 0 && h->pending.advance(share)) adopt(*h); // nothing draws it before the backdrop
    rows -= share;
  }
}

void finish_picture_set() {
  for (held_picture* h : both) adopt(*h);
  set_cell_frames();
}

bool picture_set_pending() { return back.pending.active() || cells.pending.active(); }

void drop_picture_set() {
  for (held_picture* h : both) {
    h->pending.cancel();
    h->name.clear();
    h->surface = nullptr;
  }
}
