// Effects on mixer channels and one looping music track, at two volume levels (0 .. 128).
#pragma once
#include <string>

struct Mix_Chunk;
struct _Mix_Music;

extern int music_level, effects_level;
void set_volumes(int music, int effects);

class sound {
public:
  Mix_Chunk* chunk = nullptr;
  unsigned char* samples = nullptr; // the chunk's converted samples, owned here
  sound() = default;
  ~sound();
  sound(const sound&) = delete;
  sound& operator=(const sound&) = delete;
  void Load(const char* folder, const char* file_name);
  void Play(int channel, int loops);
  void ApplyVolume(int channel);
  void Halt(int channel);
  void Pause(int channel);
  void Resume(int channel);
  void Free();
  // Loads the same file again (after the device came back in another format).
  void Reload();
  std::string from_folder, from_file;
};

struct SDL_RWops;

class music {
public:
  _Mix_Music* track = nullptr;
  std::string name;
  std::string path;    // the file the track came from, loaded again when the device wakes
  bool wanted = false; // played and not halted since: a waking device plays it again
  music() = default;
  ~music();
  music(const music&) = delete;
  music& operator=(const music&) = delete;
  void Load(const char* folder, const char* file_name);
  void Play();
  void ApplyVolume();
  void Halt();
  void Pause();
  void Resume();
  void Free();
};

// Loads a track into the kept set without playing it, so that switching to it later costs no
// loading (start-up keeps every track of the game).
void keep_music(const char* folder, const char* file_name);

// Applies the two levels to effects channels 1 and 2 and to the music.
void apply_volumes();
// Switches tune to the named track unless it is already the loaded one.
void switch_music(const char* file_name);
// Opens and closes the audio device; closing happens at most as often as opening did.
void audio_open();
void audio_close();
// Once a main-loop pass: closes the device after two seconds in which nothing could be heard
// (it opens again as soon as a level rises), and loads back one kept track a pass after that.
void audio_tick();
// Whether the device was closed for silence and opens again when a level rises.
bool audio_is_resting();
// Whether the device is open now (false before audio_open, after audio_close, or when it failed).
bool audio_is_open();
