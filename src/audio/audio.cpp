// Effects on mixer channels and one looping music track over SDL_mixer, at two volume levels;
// the audio device's opening and closing.
#include "audio/audio.h"

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <cstdio>
#include <string>

#include "core/globals.h"

int music_level, effects_level;

namespace {
// The device is opened once by display_open and closed once by display_close. The objects'
// destructors leave it alone, so it is closed exactly as often as it was opened.
bool device_open = false;

int clamp_level(int level) { return level < 0 ? 0 : level > 128 ? 128 : level; }
int level_of(int channel) { return channel == 0 ? music_level : effects_level; }

// Folder + file name; false (and a message) when it is longer than the loaders accept.
bool join_path(const char* folder, const char* file_name, std::string& path) {
  path = std::string(folder ? folder : "") + (file_name ? file_name : "");
  if (path.size() <= 254) return true;
  std::fprintf(stderr, "Couldn't load %s: path longer than 254 characters\n", file_name ? file_name : "");
  return false;
}
} // namespace

// Kept within the mixer's 0 .. 128, which the mixer would enforce anyway.
void set_volumes(int music, int effects) {
  music_level = clamp_level(music);
  effects_level = clamp_level(effects);
}

sound::~sound() { Free(); }

void sound::Free() {
  // Safe after the device is closed: the mixer then has no channels left to search.
  if (chunk) Mix_FreeChunk(chunk);
  chunk = nullptr;
}

void sound::Load(const char* folder, const char* file_name) {
  Free();
  std::string path;
  if (!join_path(folder, file_name, path)) return;
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  chunk = file ? Mix_LoadWAV_RW(file, 1) : nullptr;
  if (!chunk) std::fprintf(stderr, "Couldn't load %s: %s\n", file_name ? file_name : "", SDL_GetError());
}

void sound::Play(int channel, int loops) {
  if (!chunk) return; // the mixer is never handed a missing sample
  // Set before the start as well, so that no buffer is mixed at a level left from earlier.
  if (channel >= 0) Mix_Volume(channel, level_of(channel));
  int playing = Mix_PlayChannelTimed(channel, chunk, loops, -1);
  Mix_Volume(playing >= 0 ? playing : channel, level_of(channel));
}

void sound::ApplyVolume(int channel) { Mix_Volume(channel, level_of(channel)); }
void sound::Halt(int channel) { Mix_HaltChannel(channel); }
void sound::Pause(int channel) { Mix_Pause(channel); }
void sound::Resume(int channel) { Mix_Resume(channel); }

music::~music() {
  // At process exit after the device was closed, the tracker library is already shut down and
  // must not be asked to free the song; the process is ending, so the memory goes with it.
  if (track && device_open) Mix_FreeMusic(track);
  track = nullptr;
}

void music::Free() {
  if (track) Mix_FreeMusic(track);
  track = nullptr;
}

void music::Load(const char* folder, const char* file_name) {
  // The name is kept even when loading fails, so that the same missing track is not tried again.
  name = file_name ? file_name : "";
  Free();
  std::string path;
  if (!join_path(folder, file_name, path)) return;
  track = Mix_LoadMUS(path.c_str());
  if (!track) std::fprintf(stderr, "Couldn't load %s: %s\n", name.c_str(), SDL_GetError());
}

void music::Play() {
  if (!track) return;
  Mix_PlayMusic(track, -1);
  Mix_VolumeMusic(music_level);
}

void music::ApplyVolume() { Mix_VolumeMusic(music_level); }
void music::Halt() { Mix_HaltMusic(); }
void music::Pause() { Mix_PauseMusic(); }
void music::Resume() { Mix_ResumeMusic(); }

void apply_volumes() {
  sfx[0].ApplyVolume(1);
  sfx[0].ApplyVolume(2);
  tune.ApplyVolume();
}

void switch_music(const char* file_name) {
  if (tune.name == (file_name ? file_name : "")) return; // the running track goes on undisturbed
  tune.Halt();
  tune.Load(data_dir, file_name);
  tune.Play();
}

void audio_open() {
  if (device_open) return;
  if (Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 128) < 0) {
    std::fprintf(stderr, "Couldn't open audio: %s\n", SDL_GetError());
    return;
  }
  device_open = true;
}

void audio_close() {
  if (!device_open) return;
  Mix_CloseAudio();
  device_open = false;
}

bool audio_is_open() { return device_open; }
