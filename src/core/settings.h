// Device settings from config.tll and the player's options in opt.tll.
#pragma once
#include <string>

extern int device_profile, scale, cfg_width, cfg_height;
extern int music_vol, sfx_vol, fullscreen, fades_off, sound_on;
extern int fullscreen_changed;

void read_config();
void read_options();
// With keep_sound 0 switches the sound on; writes opt.tll; then runs options_effects, which
// applies the volumes and re-opens the display if full screen changed.
void save_options(int keep_sound);
// The sound and the display live above this floor, so start-up installs what saving sets in
// motion there (apply_option_effects); without it only the file is written.
extern void (*options_effects)(int keep_sound);
// The exact bytes of opt.tll for the current options ("5 8 0 0 1" with the defaults).
std::string options_text();

// The mixer level (0 .. 128) of an option volume; levels above 8 are used as read and the
// mixer's own ceiling applies.
int volume_of(int level);
