// config.tll (device profile, scale, screen size) and opt.tll (the player's five options).
#include "core/settings.h"

#include <cstdio>

#include "core/atomic_file.h"
#include "core/globals.h"
#include "core/scan.h"

int device_profile, scale, cfg_width, cfg_height;
int music_vol, sfx_vol, fullscreen, fades_off, sound_on;
int fullscreen_changed;
void (*options_effects)(int keep_sound);

namespace {
// Both files hold a handful of short numbers; anything past this is never read.
const size_t settings_file_limit = 4096;

// The screens the game is laid out for run from 176 x 220 to 800 x 600; a side below 160 has no
// room for the menu, and 3840 x 2160 (with its three back buffers, some 66 MB) is the largest
// screen worth a buffer. Scale 8 lays the 320 x 240 layout out at 2560 x 1920.
const int min_side = 160, max_width = 3840, max_height = 2160, max_scale = 8;
} // namespace

void read_config() {
  file_path = data_path + "config.tll";
  std::string bytes, why;
  if (!read_small_file(file_path, bytes, settings_file_limit, &why)) {
    // Without the file nothing useful could be shown: play as the console does.
    if (why.empty())
      std::fprintf(stderr, "No %s: playing as profile 3, scale 1, 320x240\n", file_path.c_str());
    else
      std::fprintf(stderr, "Couldn't read %s (%s): playing as profile 3, scale 1, 320x240\n",
                   file_path.c_str(), why.c_str());
    device_profile = 3;
    scale = 1;
    cfg_width = 320;
    cfg_height = 240;
    return;
  }
  text_scanner scan(bytes);
  int* fields[4] = {&device_profile, &scale, &cfg_width, &cfg_height};
  for (int* field : fields) {
    if (!scan.read_int(*field)) break;
  }
  // A scale or size the display cannot use would divide by zero or ask for an impossible mode.
  // Whatever is put right is told in one line.
  std::string wrong;
  char part[96];
  if (scale < 1 || scale > max_scale) {
    std::snprintf(part, sizeof part, "scale %d", scale);
    wrong += part;
    scale = 1;
  }
  if (cfg_width < min_side || cfg_width > max_width || cfg_height < min_side || cfg_height > max_height) {
    std::snprintf(part, sizeof part, "%sscreen size %dx%d", wrong.empty() ? "" : " and ", cfg_width,
                  cfg_height);
    wrong += part;
    // The console's screen takes the console's layout: a larger scale would lay it out off screen.
    scale = 1;
    cfg_width = 320;
    cfg_height = 240;
  }
  if (!wrong.empty())
    std::fprintf(stderr, "%s: %s unusable, playing at scale %d, %dx%d\n", file_path.c_str(),
                 wrong.c_str(), scale, cfg_width, cfg_height);
}

void read_options() {
  file_path = save_path + "opt.tll";
  music_vol = 5;
  sfx_vol = 8;
  sound_on = 1;
  fades_off = 0;
  fullscreen = 0;
  std::string bytes, why;
  if (!read_small_file(file_path, bytes, settings_file_limit, &why)) {
    // A missing file is the first start; anything else in its place is worth a line.
    if (!why.empty())
      std::fprintf(stderr, "Couldn't read %s (%s): using the default options\n", file_path.c_str(), why.c_str());
    return;
  }
  text_scanner scan(bytes);
  int* fields[5] = {&music_vol, &sfx_vol, &fullscreen, &fades_off, &sound_on};
  for (int* field : fields) {
    int value;
    if (!scan.read_int(value)) {
      if (scan.overflowed())
        std::fprintf(stderr, "%s: a number too large to read; the rest keep their defaults\n",
                     file_path.c_str());
      break;
    }
    *field = value;
  }
}

std::string options_text() {
  char text[80];
  std::snprintf(text, sizeof text, "%d %d %d %d %d", music_vol, sfx_vol, fullscreen, fades_off,
                sound_on);
  return text;
}

int volume_of(int level) {
  long long v = static_cast<long long>(level) * 16;
  return v < 0 ? 0 : v > 128 ? 128 : static_cast<int>(v);
}

void save_options(int keep_sound) {
  // Mend: the sound is switched on before the file is written, so that the file says what the
  // game now plays (written first, a player who had the sound off heard it now and not next time).
  if (keep_sound == 0) sound_on = 1;
  file_path = save_path + "opt.tll";
  if (!write_file_atomically(file_path, options_text())) {
    static bool reported = false; // a read-only folder is reported once, then play goes on
    if (!reported) std::fprintf(stderr, "Couldn't save %s\n", file_path.c_str());
    reported = true;
  }
  if (options_effects) options_effects(keep_sound);
}
