// STUB: replaced by the audio work.
#include "audio/audio.h"
int music_level, effects_level;
void set_volumes(int m, int e) { music_level = m; effects_level = e; }
sound::~sound() {}
void sound::Load(const char*, const char*) {}
void sound::Play(int, int) {}
void sound::ApplyVolume(int) {}
void sound::Halt(int) {}
void sound::Pause(int) {}
void sound::Resume(int) {}
void sound::Free() {}
music::~music() {}
void music::Load(const char*, const char* file_name) { name = file_name; }
void music::Play() {}
void music::ApplyVolume() {}
void music::Halt() {}
void music::Pause() {}
void music::Resume() {}
void music::Free() {}
void apply_volumes() {}
void switch_music(const char* file_name) { extern music tune; if (tune.name != file_name) tune.Load("", file_name); }
void audio_open() {}
void audio_close() {}
