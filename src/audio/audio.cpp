// Effects on mixer channels and one looping music track over SDL_mixer, at two volume levels;
// the audio device's opening and closing.
#include "audio/audio.h"

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <cstdio>
#include <cstring>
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

// The media layer converts a sample to the device's format by the channel count and rate that
// its header gives, and crashes on a WAV header with no channels or with a rate far from any
// real one (below 50 or above ten million per second). It also takes every chunk up to the
// samples into memory at the size the chunk claims, so a corrupt size asks for gigabytes, and a
// file that ends before its samples has chunk sizes read from uninitialised memory. Such files
// are refused before the mixer sees them. The game's effects are plain PCM WAV files, so the
// mixer's other loaders (and the odd WAV layouts it also takes) are not offered anything.
bool wave_usable(SDL_RWops* file) {
  const int start = SDL_RWtell(file);
  const long long length = SDL_RWseek(file, 0, RW_SEEK_END);
  SDL_RWseek(file, start, RW_SEEK_SET);
  bool usable = true;
  Uint8 head[12];
  if (SDL_RWread(file, head, 1, 12) != 12 || std::memcmp(head, "RIFF", 4) != 0 ||
      std::memcmp(head + 8, "WAVE", 4) != 0) {
    SDL_SetError("not a WAV file");
    usable = false;
  } else if (std::memcmp(head + 4, "WAVE", 4) == 0) {
    // The media layer then takes "WAVE" for the header's end and reads the chunks from the next
    // word on, where this check would read them four bytes later; such a header, with no length,
    // is no file the game ships.
    SDL_SetError("WAV header without its length");
    usable = false;
  } else {
    Uint8 chunk[8];
    bool samples = false;
    // A real file has a handful of chunks before its samples.
    for (int n = 0; usable && n < 64 && SDL_RWread(file, chunk, 1, 8) == 8; n++) {
      const Uint32 size = chunk[4] | chunk[5] << 8 | chunk[6] << 16 | static_cast<Uint32>(chunk[7]) << 24;
      const long long left = length - SDL_RWtell(file);
      if (size > left) {
        // (The media layer's error text knows no 64-bit numbers; the file is small.)
        SDL_SetError("WAV chunk of %u bytes with %d bytes left in the file", size, static_cast<int>(left));
        usable = false;
      } else if (std::memcmp(chunk, "fmt ", 4) == 0) {
        // The mixer reads 16 bytes of format whatever the chunk's size. The game's effects are
        // plain PCM; the compressed formats' decoders are not needed and are left out.
        Uint8 fmt[16];
        if (size < 16 || SDL_RWread(file, fmt, 1, 16) != 16) {
          SDL_SetError("WAV format chunk of %u bytes", size);
          usable = false;
          break;
        }
        const int tag = fmt[0] | fmt[1] << 8, channels = fmt[2] | fmt[3] << 8;
        const Uint32 rate = fmt[4] | fmt[5] << 8 | fmt[6] << 16 | static_cast<Uint32>(fmt[7]) << 24;
        usable = tag == 1 && channels >= 1 && channels <= 2 && rate >= 1000 && rate <= 192000;
        if (!usable) SDL_SetError("WAV format %d with %d channels at %u per second", tag, channels, rate);
        SDL_RWseek(file, static_cast<int>(size + (size & 1)) - 16, RW_SEEK_CUR);
      } else if (std::memcmp(chunk, "data", 4) == 0) {
        samples = true;
        break; // the mixer reads nothing past the samples
      } else if (SDL_RWseek(file, static_cast<int>(size + (size & 1)), RW_SEEK_CUR) < 0) {
        break;
      }
    }
    if (usable && !samples) {
      SDL_SetError("WAV file without its samples");
      usable = false;
    }
  }
  SDL_RWseek(file, start, RW_SEEK_SET);
  return usable;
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
  if (file && !wave_usable(file)) {
    SDL_RWclose(file);
    file = nullptr;
  }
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
