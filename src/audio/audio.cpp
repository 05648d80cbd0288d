// Effects on mixer channels and one looping music track over SDL_mixer, at two volume levels;
// the audio device's opening and closing.
#include "audio/audio.h"

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/globals.h"

int music_level, effects_level;

namespace {
// The device is opened once by display_open and closed once by display_close. The objects'
// destructors leave it alone, so it is closed exactly as often as it was opened.
bool device_open = false;
bool silenced = false; // the device paused because both levels are 0

// The effects started while the device was paused: when, for how long, how often.
struct silent_start {
  bool started = false;
  Uint32 at = 0, length_ms = 0;
  int loops = 0;
};
silent_start silent_starts[MIX_CHANNELS];

// Nothing is mixed while nothing can be heard (the sound switched off, or both volumes at 0): the
// device is paused, so the mixer's thread does no work, and resumed when a level rises again.
// An effect started in between would then play from its start, late: one that would have ended
// by now is stopped instead, so that what is heard is what playing it silently would have left.
// (The music goes on from where it was paused.)
void mix_only_what_is_heard() {
  if (!device_open) return;
  const bool silent = music_level == 0 && effects_level == 0;
  if (silent == silenced) return;
  if (!silent) {
    const Uint32 now = SDL_GetTicks();
    for (int channel = 0; channel < MIX_CHANNELS; channel++) {
      const silent_start& s = silent_starts[channel];
      if (s.started && s.loops == 0 && now - s.at >= s.length_ms) Mix_HaltChannel(channel);
      silent_starts[channel] = silent_start();
    }
  }
  SDL_PauseAudio(silent ? 1 : 0);
  silenced = silent;
}

// Notes an effect started on a paused device.
void note_silent_start(int channel, const Mix_Chunk* chunk, int loops) {
  if (!silenced || channel < 0 || channel >= MIX_CHANNELS) return;
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&frequency, &format, &channels) || frequency <= 0 || channels <= 0) return;
  const Uint32 bytes_per_second = static_cast<Uint32>(frequency) * static_cast<Uint32>(channels) * ((format & 0xff) / 8);
  silent_start& s = silent_starts[channel];
  s.started = true;
  s.at = SDL_GetTicks();
  s.length_ms = bytes_per_second ? static_cast<Uint32>(static_cast<unsigned long long>(chunk->alen) * 1000 / bytes_per_second) : 0;
  s.loops = loops;
}

// Every track loaded is kept, by its path, until the device closes: going back to a track (the
// menu's, a level's) then costs no loading, which took the tracker library 1.5 to 2.3 M
// instructions a track, most of a frame on the handheld. A kept track played again starts from
// its beginning, as a freshly loaded one does. The game has six small tracks.
struct kept_track {
  std::string path;
  Mix_Music* track;
};
std::vector<kept_track> kept_tracks;

Mix_Music* kept_or_loaded(const std::string& path) {
  for (const kept_track& k : kept_tracks)
    if (k.path == path) return k.track;
  Mix_Music* track = Mix_LoadMUS(path.c_str());
  if (track) kept_tracks.push_back({path, track});
  return track;
}

void release_kept_tracks() {
  if (!kept_tracks.empty()) Mix_HaltMusic();
  for (const kept_track& k : kept_tracks) Mix_FreeMusic(k.track);
  kept_tracks.clear();
}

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
  note_silent_start(playing, chunk, loops);
}

void sound::ApplyVolume(int channel) { Mix_Volume(channel, level_of(channel)); }
void sound::Halt(int channel) { Mix_HaltChannel(channel); }
void sound::Pause(int channel) { Mix_Pause(channel); }
void sound::Resume(int channel) { Mix_Resume(channel); }

// The tracks belong to the kept set, which the device's closing releases.
music::~music() { track = nullptr; }

void music::Free() { track = nullptr; }

void music::Load(const char* folder, const char* file_name) {
  // The name is kept even when loading fails, so that the same missing track is not tried again.
  name = file_name ? file_name : "";
  Free();
  std::string path;
  if (!join_path(folder, file_name, path)) return;
  track = kept_or_loaded(path);
  if (!track) std::fprintf(stderr, "Couldn't load %s: %s\n", name.c_str(), SDL_GetError());
}

void keep_music(const char* folder, const char* file_name) {
  std::string path;
  if (device_open && join_path(folder, file_name, path) && !kept_or_loaded(path))
    std::fprintf(stderr, "Couldn't load %s: %s\n", file_name ? file_name : "", SDL_GetError());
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
  mix_only_what_is_heard();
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
  silenced = false; // the mixer starts the device playing
}

void audio_close() {
  if (!device_open) return;
  release_kept_tracks(); // while the tracker library is still there to free them
  Mix_CloseAudio();
  device_open = false;
  silenced = false;
}

bool audio_is_open() { return device_open; }
