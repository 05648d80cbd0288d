// Effects on mixer channels and one looping music track over SDL_mixer, at two volume levels;
// the audio device's opening and closing.
#include "audio/audio.h"

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <memory>
#include <unistd.h>
#include <vector>

#include "audio/wave.h"
#include "core/globals.h"
#include "core/regular_file.h"

int music_level, effects_level;

namespace {
// The device is opened once at start-up and closed once at exit. The objects' destructors leave
// it alone, so it is closed exactly as often as it was opened.
bool device_open = false; // the mixer is open now
bool silenced = false;    // the device paused because both levels are 0
// Closed by the game itself after a while of silence, and opened again when a level rises: a
// paused device still runs the media layer's audio thread, which wakes for every buffer of
// silence (some 180 times a second), the largest cost of a game left at rest with the sound off.
bool resting = false;
int silent_frames = 0;
// Two seconds at the game's 20 frames a second: a player who slides a volume through 0 and back
// does not close and open the device on the way.
const int frames_before_rest = 40;
#ifdef __EMSCRIPTEN__
// The browser's audio is pulled by the page's own callback: there is no thread to stop.
const bool may_rest = false;
#else
const bool may_rest = true;
#endif
// The format the mixer reported when it first opened; effects are converted to it once.
struct device_format {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  bool operator==(const device_format& o) const { return rate == o.rate && channels == o.channels && format == o.format; }
};
device_format opened_format;
device_format current_format() {
  device_format f;
  if (!Mix_QuerySpec(&f.rate, &f.format, &f.channels)) return device_format();
  return f;
}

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
  const bool silent = music_level == 0 && effects_level == 0;
  if (!silent) silent_frames = 0;
  if (!device_open) return;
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

void wake();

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
// Each track is read by the game from a regular file (a FIFO would hold the mixer's own open for
// ever) and handed over from memory, which the decoder may read while the track plays: the bytes
// live on the heap, where moving the set's entries leaves them.
struct kept_track {
  std::string path;
  Mix_Music* track;
  std::unique_ptr<std::string> bytes;
  SDL_RWops* stream;
};
std::vector<kept_track> kept_tracks;
// Every track the game asked to keep, in order: loaded again, one a frame, after a rest.
std::vector<std::string> kept_paths;
size_t next_to_restock = 0;

bool read_sound_file(const std::string& path, std::string& bytes);

void list_kept(const std::string& path) {
  for (const std::string& p : kept_paths)
    if (p == path) return;
  kept_paths.push_back(path);
}

Mix_Music* kept_or_loaded(const std::string& path) {
  for (const kept_track& k : kept_tracks)
    if (k.path == path) return k.track;
  auto bytes = std::make_unique<std::string>();
  if (!read_sound_file(path, *bytes)) return nullptr;
  SDL_RWops* stream = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
  if (!stream) return nullptr;
  // The tracker library's loader frees and reallocates the voices that its player mixes from on
  // the audio thread; a track loaded while another played crashed the game there now and then.
  SDL_LockAudio();
  Mix_Music* track = Mix_LoadMUSType_RW(stream, MUS_NONE, 0);
  SDL_UnlockAudio();
  if (!track) {
    SDL_RWclose(stream);
    return nullptr;
  }
  kept_tracks.push_back({path, track, std::move(bytes), stream});
  list_kept(path);
  return track;
}

void release_kept_tracks() {
  if (!kept_tracks.empty()) Mix_HaltMusic();
  for (const kept_track& k : kept_tracks) {
    Mix_FreeMusic(k.track);
    SDL_RWclose(k.stream);
  }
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

// The largest effect or track file read (the game's are some tens of kilobytes).
const size_t max_sound_bytes = 16u << 20;

// Reads a whole regular file for the mixer; false (with the media layer's error set) otherwise.
bool read_sound_file(const std::string& path, std::string& bytes) {
  std::string why;
  if (!read_small_file(path, bytes, max_sound_bytes + 1, &why)) {
    SDL_SetError("Couldn't open %s%s%s", path.c_str(), why.empty() ? "" : ": ", why.c_str());
    return false;
  }
  if (bytes.size() > max_sound_bytes) {
    SDL_SetError("larger than %u bytes", static_cast<unsigned>(max_sound_bytes));
    return false;
  }
  return true;
}

// The effect's samples converted to the format the mixer really plays (as it reports it), by the
// validated numbers of the game's own WAV reader. Returns a buffer of whole device frames.
Uint8* convert_wave(const std::string& file, const wave_samples& w, Uint32& length) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&rate, &format, &channels)) return nullptr;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, w.bits == 8 ? AUDIO_U8 : AUDIO_S16LSB, static_cast<Uint8>(w.channels), w.rate,
                        format, static_cast<Uint8>(channels), rate) < 0)
    return nullptr;
  const size_t room = w.length * static_cast<size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1);
  Uint8* buffer = static_cast<Uint8*>(SDL_malloc(room > 0 ? room : 1));
  if (!buffer) {
    SDL_SetError("out of memory");
    return nullptr;
  }
  std::memcpy(buffer, file.data() + w.offset, w.length);
  cvt.buf = buffer;
  cvt.len = static_cast<int>(w.length);
  if (SDL_ConvertAudio(&cvt) < 0) {
    SDL_free(buffer);
    return nullptr;
  }
  const Uint32 frame = static_cast<Uint32>(channels * ((format & 0xff) / 8));
  length = static_cast<Uint32>(cvt.len_cvt);
  if (frame > 0) length -= length % frame;
  return buffer;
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
  if (chunk) Mix_FreeChunk(chunk); // the chunk's samples are the game's own, freed below
  chunk = nullptr;
  if (samples) SDL_free(samples);
  samples = nullptr;
}

void sound::Load(const char* folder, const char* file_name) {
  Free();
  from_folder = folder ? folder : "";
  from_file = file_name ? file_name : "";
  // Without a device there is nothing to play on; its absence was told once when opening it.
  if (!device_open) return;
  std::string path, bytes, why;
  if (!join_path(folder, file_name, path)) return;
  wave_samples w;
  Uint32 length = 0;
  // The media layer never parses an effect: the game reads the file, the media layer converts
  // the validated samples, and the mixer is handed the finished ones.
  if (read_sound_file(path, bytes)) {
    if (!read_wave(bytes, w, &why)) SDL_SetError("%s", why.c_str());
    else samples = convert_wave(bytes, w, length);
  }
  if (samples) {
    chunk = Mix_QuickLoad_RAW(samples, length);
    if (!chunk) {
      SDL_free(samples);
      samples = nullptr;
    }
  }
  if (!chunk) std::fprintf(stderr, "Couldn't load %s: %s\n", file_name ? file_name : "", SDL_GetError());
}

void sound::Reload() {
  if (from_file.empty()) return;
  const std::string folder = from_folder, file = from_file;
  Load(folder.c_str(), file.c_str());
}

void sound::Play(int channel, int loops) {
  if (!chunk || !device_open) return; // the mixer is never handed a missing sample
  // Set before the start as well, so that no buffer is mixed at a level left from earlier.
  if (channel >= 0) Mix_Volume(channel, level_of(channel));
  int playing = Mix_PlayChannelTimed(channel, chunk, loops, -1);
  Mix_Volume(playing >= 0 ? playing : channel, level_of(channel));
  note_silent_start(playing, chunk, loops);
}

void sound::ApplyVolume(int channel) { if (device_open) Mix_Volume(channel, level_of(channel)); }
void sound::Halt(int channel) { if (device_open) Mix_HaltChannel(channel); }
void sound::Pause(int channel) { if (device_open) Mix_Pause(channel); }
void sound::Resume(int channel) { if (device_open) Mix_Resume(channel); }

// The tracks belong to the kept set, which the device's closing releases.
music::~music() { track = nullptr; }

void music::Free() {
  track = nullptr;
  path.clear();
  wanted = false;
}

void music::Load(const char* folder, const char* file_name) {
  Free();
  // The name is kept even when loading fails, so that the same missing track is not tried again.
  name = file_name ? file_name : "";
  if (!join_path(folder, file_name, path)) {
    path.clear();
    return;
  }
  if (!device_open) return; // silent (no device was told once), or resting: loaded on waking
  track = kept_or_loaded(path);
  if (!track) std::fprintf(stderr, "Couldn't load %s: %s\n", name.c_str(), SDL_GetError());
}

void keep_music(const char* folder, const char* file_name) {
  std::string path;
  if (resting && join_path(folder, file_name, path)) list_kept(path); // loaded on waking
  else if (device_open && join_path(folder, file_name, path) && !kept_or_loaded(path))
    std::fprintf(stderr, "Couldn't load %s: %s\n", file_name ? file_name : "", SDL_GetError());
}

void music::Play() {
  wanted = true;
  if (!track || !device_open) return;
  Mix_PlayMusic(track, -1);
  Mix_VolumeMusic(music_level);
}

// Without a device the mixer is never called (it would only say so).
void music::ApplyVolume() { if (device_open) Mix_VolumeMusic(music_level); }
void music::Halt() {
  wanted = false;
  if (device_open) Mix_HaltMusic();
}
void music::Pause() { if (device_open) Mix_PauseMusic(); }
void music::Resume() { if (device_open) Mix_ResumeMusic(); }

void apply_volumes() {
  if (resting && (music_level > 0 || effects_level > 0)) wake();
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

namespace {
// Opens the media layer's audio and the mixer; false with the reason otherwise. The sound
// system's own libraries write their complaints straight to stderr (eight lines from ALSA on a
// machine without a sound card): while the device opens they go to /dev/null, and the caller
// tells in one line why there is no sound.
bool open_mixer(std::string& why) {
  std::fflush(stderr);
  const int saved = dup(2), quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved >= 0 && quiet >= 0) dup2(quiet, 2);
  bool opened = true;
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
    why = std::string("Couldn't initialize SDL_AUDIO: ") + SDL_GetError();
    opened = false;
  } else if (Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 128) < 0) {
    why = std::string("Couldn't open audio: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    opened = false;
  }
  if (saved >= 0 && quiet >= 0) dup2(saved, 2);
  if (saved >= 0) close(saved);
  if (quiet >= 0) close(quiet);
  return opened;
}

// Closes the device after a while of silence: the tracks go with the tracker library, the
// effects' samples (the game's own, in the device's format) stay.
void rest() {
  Mix_HaltChannel(-1);
  release_kept_tracks();
  tune.track = nullptr;
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO); // no audio thread, and no device watcher either
  device_open = false;
  silenced = false;
  resting = true;
  silent_frames = 0;
  for (silent_start& s : silent_starts) s = silent_start();
}

// Opens the device again when a level rises. The running track is loaded again and starts from
// its beginning, as a freshly switched one does; the other kept tracks follow, one a frame.
void wake() {
  resting = false;
  std::string why;
  if (!open_mixer(why)) {
    std::fprintf(stderr, "No sound: %s; the game plays silent\n", why.c_str());
    return;
  }
  device_open = true;
  silenced = false;
  silent_frames = 0;
  next_to_restock = 0;
  const device_format now = current_format();
  const bool other_format = !(now == opened_format);
  opened_format = now;
  for (sound& s : sfx) // converted again for another device under us, or loaded while resting
    if (other_format || !s.chunk) s.Reload();
  if (!tune.path.empty()) {
    tune.track = kept_or_loaded(tune.path);
    if (!tune.track) std::fprintf(stderr, "Couldn't load %s: %s\n", tune.name.c_str(), SDL_GetError());
    else if (tune.wanted) tune.Play();
  }
}
} // namespace

void audio_open() {
  if (device_open || resting) return;
  std::string why;
  if (!open_mixer(why)) {
    std::fprintf(stderr, "No sound: %s; the game plays silent\n", why.c_str());
    return;
  }
  device_open = true;
  silenced = false; // the mixer starts the device playing
  silent_frames = 0;
  opened_format = current_format();
}

void audio_close() {
  kept_paths.clear();
  next_to_restock = 0;
  resting = false; // a resting device is closed already
  if (!device_open) return;
  Mix_HaltChannel(-1);
  release_kept_tracks(); // while the tracker library is still there to free them
  Mix_CloseAudio();
  device_open = false;
  silenced = false;
}

void audio_tick() {
  if (!may_rest) return;
  if (device_open && silenced) {
    if (++silent_frames >= frames_before_rest) rest();
    return;
  }
  silent_frames = 0;
  // One kept track a frame after a rest: loading one costs most of a handheld's frame.
  if (device_open && next_to_restock < kept_paths.size()) kept_or_loaded(kept_paths[next_to_restock++]);
}

bool audio_is_resting() { return resting; }

bool audio_is_open() { return device_open; }
