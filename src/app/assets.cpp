// Loading every picture, font, sound and the first music track before the menu is shown, and
// reloading the pictures and fonts after the display is re-opened.
#include "app/assets.h"

#include "audio/audio.h"
#include "core/globals.h"
#include "core/settings.h"
#include "game/particles.h"
#include "game/play.h"
#include "gfx/display.h"
#include "gfx/pack.h"
#include "gfx/sprite.h"
#include "text/font.h"

namespace {
void load_font(font& f, const char* picture, const char* metrics, int space_w, int step) {
  f.Load(data_dir, picture, 1, 0);
  f.LoadMetrics(data_dir, metrics, space_w, step);
}
} // namespace

void load_assets() {
  pack.LoadIndex(data_dir, "gfx.pak", "gfx.def");
  // The loading picture is shown once and stays up until the menu draws its first frame.
  pic_title.Load(data_dir, "loading.jpg", 0, 0);
  pic_title.Blit();
  flip();
  load_graphics();
  clear_bursts();
  tune.Load(data_dir, "intro.mod");
  // The levels' tracks are loaded now, so that no level start spends its frame decoding one; and
  // before the menu's track starts, so that no load holds the audio thread while it plays.
  for (const char* track : level_tracks) keep_music(data_dir, track);
  tune.Play();
  static const char* const effects[6] = {"zo_1.wav", "zo_2.wav", "level.wav", "level_n.wav", "maybe.wav",
                                         "zo_end.wav"};
  for (int i = 0; i < 6; i++) sfx[i].Load(data_dir, effects[i]);
}

void load_graphics() {
  pic_title.Load(data_dir, "intro.jpg", 0, 0);
  pic_marker.Load(data_dir, "ja.bmp", 1, 0);
  load_font(font12, "verdana12.bmp", "verdana12.txt", 5 * scale, 19 * scale);
  load_font(font7, "verdana7.bmp", "verdana7.txt", 3 * scale, 11 * scale);
  load_font(font10, "verdana10.bmp", "verdana10.txt", 4 * scale, 16 * scale);
  load_font(font80, "bravo80.bmp", "bravo80.txt", 5 * scale, 0);
  pic_particle.Load(data_dir, "particle.bmp", 1, 0);
  pic_game.Load(data_dir, "gra.jpg", 0, 0);
  pic_areyou.Load(data_dir, "areyou.jpg", 0, 0);
  pic_bad.Load(data_dir, "bad.jpg", 0, 0);
  pic_level.Load(data_dir, "level.jpg", 0, 0);
  pic_cells.Load(data_dir, "klocki.jpg", 0, 0);
  static const char* const endings[4] = {"end1.jpg", "end2.jpg", "end3.jpg", "end4.jpg"};
  for (int i = 0; i < 4; i++) pic_end[i].Load(data_dir, endings[i], 0, 0);
  static const char* const hints[3] = {"hint.bmp", "hintkey.bmp", "hintbar.bmp"};
  for (int i = 0; i < 3; i++) pic_hint[i].Load(data_dir, hints[i], 1, 0);

  // Load makes every picture one whole frame; these three are sheets.
  const float cell = static_cast<float>(24 * scale);
  pic_cells.frame_w = pic_cells.frame_h = cell;
  pic_marker.frame_w = pic_marker.frame_h = cell;
  pic_particle.frame_w = pic_particle.frame_h = static_cast<float>(5 * scale);
  pic_hint[0].frame_w = pic_hint[0].frame_h = cell;
}
