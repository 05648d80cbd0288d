// The audio module heard through SDL's disk audio driver: effect levels, muting and un-muting
// without restarts, track switching, missing files, the volume mapping, the device's lifetime, and
// tracks loaded with the audio thread held.
#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "audio/audio.h"
#include "core/globals.h"
#include "core/settings.h"
#include "disk_capture.h"
#include "game/play.h"

// Two library entries seen on their way through: this program's definitions come first for every
// caller, the game's and the mixer's alike, and hand over to the libraries' own.
namespace held {
thread_local int audio = 0;      // SDL_LockAudio calls not yet undone on this thread
std::atomic<int> loads{0};       // tracks handed to the tracker library's loader
std::atomic<int> unheld_loads{0}; // of them, loads while the audio thread could mix
} // namespace held

extern "C" {
void SDL_LockAudio(void) {
  static const auto real = reinterpret_cast<void (*)()>(dlsym(RTLD_NEXT, "SDL_LockAudio"));
  real();
  held::audio++;
}
void SDL_UnlockAudio(void) {
  static const auto real = reinterpret_cast<void (*)()>(dlsym(RTLD_NEXT, "SDL_UnlockAudio"));
  held::audio--;
  real();
}
void* Player_LoadGeneric(void* reader, int max_channels, int curious) {
  static const auto real = reinterpret_cast<void* (*)(void*, int, int)>(dlsym(RTLD_NEXT, "Player_LoadGeneric"));
  held::loads++;
  if (held::audio == 0) held::unheld_loads++;
  return real(reader, max_channels, curious);
}
}

namespace {

disk_capture capture;
std::string folder; // fixture files, with a trailing slash
int rate;           // frames a second the device writes (not always the mixer's 22,050)

// A 16-bit mono WAV at 22050 Hz: a tone of the given amplitude and pitch for tone_s seconds,
// then silence_s seconds of silence.
void write_wav(const std::string& name, int amplitude, double tone_s, double silence_s,
               double hz = 441.0) {
  const int wav_rate = 22050;
  size_t tone = static_cast<size_t>(tone_s * wav_rate), total = tone + static_cast<size_t>(silence_s * wav_rate);
  std::vector<int16_t> pcm(total, 0);
  for (size_t i = 0; i < tone; i++)
    pcm[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * hz * i / wav_rate)));
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  uint32_t bytes = static_cast<uint32_t>(pcm.size() * 2);
  std::string out = "RIFF" + u32(36 + bytes) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(wav_rate) +
                    u32(wav_rate * 2) + u16(2) + u16(16) + "data" + u32(bytes);
  out.append(reinterpret_cast<const char*>(pcm.data()), bytes);
  std::FILE* f = std::fopen((folder + name).c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(out.data(), 1, out.size(), f);
  std::fclose(f);
}

size_t frames_of(double seconds) { return static_cast<size_t>(seconds * rate); }

// The output from now on, over the given seconds.
std::vector<int16_t> heard_after_action(double seconds) {
  capture.skip(disk_capture::stale_frames);
  std::vector<int16_t> heard = capture.read(frames_of(seconds));
  EXPECT_EQ(heard.size(), frames_of(seconds) * 2) << "the driver stopped writing";
  return heard;
}
int peak_after_action(double seconds) { return peak_of(heard_after_action(seconds)); }

double rms_of(const std::vector<int16_t>& samples) {
  double sum = 0;
  for (int16_t s : samples) sum += static_cast<double>(s) * s;
  return samples.empty() ? 0 : std::sqrt(sum / samples.size());
}

// What fn writes to the standard error stream. (Not gtest's CaptureStderr: its flush of every
// open stream would wait on the driver's stream while the pipe is full.)
template <class Fn> std::string stderr_of(Fn fn) {
  std::string path = folder + "stderr.txt";
  std::fflush(stderr);
  int saved = dup(2);
  std::FILE* f = std::fopen(path.c_str(), "w+");
  dup2(fileno(f), 2);
  fn();
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  std::string text;
  std::rewind(f);
  for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
  std::fclose(f);
  unlink(path.c_str());
  return text;
}

// The threads this process runs now.
size_t threads_of_process() {
  size_t n = 0;
  if (DIR* dir = opendir("/proc/self/task")) {
    while (dirent* e = readdir(dir)) n += e->d_name[0] != '.';
    closedir(dir);
  }
  return n;
}

// The threads this process runs once those already joined have left the list: the kernel drops a
// thread a moment after its join has returned (longer under an emulator), so the count is read
// until it falls below the given one, for five seconds at most.
size_t threads_after_joins(size_t below) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  size_t n = threads_of_process();
  while (n >= below && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::yield();
    n = threads_of_process();
  }
  return n;
}

// Reads the driver's output on a thread of its own while it lives, so that a device being
// closed is never left blocked writing into a full pipe.
class draining_capture {
public:
  draining_capture() : reader([this] { while (!done) capture.read(256, 20); }) {}
  ~draining_capture() {
    done = true;
    reader.join();
  }
private:
  std::atomic<bool> done{false};
  std::thread reader;
};

void silence_everything() {
  Mix_HaltChannel(-1);
  tune.Halt();
}

class AudioTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(capture.prepare());
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    audio_open();
    ASSERT_TRUE(audio_is_open());
    rate = capture.rate();
    ASSERT_GT(rate, 0) << "no tone came through the disk driver";
    char tmpl[] = "/tmp/kelvaro_audio_files_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    folder = std::string(tmpl) + "/";
    std::snprintf(data_dir, sizeof data_dir, "%s", folder.c_str());
    write_wav("tone.wav", 16000, 2.0, 0.0);
    write_wav("marker.wav", 16000, 0.4, 6.0); // a tone at its start, then a long silence
    write_wav("quiet.wav", 0, 0.0, 6.0);
    write_wav("high.wav", 16000, 2.0, 0.0, 2205.0);
    write_wav("click.wav", 16000, 0.0005, 0.0); // ten samples: over before a millisecond
  }
  static void TearDownTestSuite() {
    tune.Free();
    for (sound& s : sfx) s.Free();
    capture.finish();
    audio_close();
    SDL_Quit();
    for (const char* f : {"tone.wav", "marker.wav", "quiet.wav", "high.wav", "click.wav"}) unlink((folder + f).c_str());
    rmdir(folder.c_str());
  }
  void TearDown() override {
    silence_everything();
    tune.Free();
    tune.name.clear();
  }
};

TEST_F(AudioTest, EffectLoudnessFollowsTheEffectsLevel) {
  sound effect;
  effect.Load(data_dir, "tone.wav");
  ASSERT_NE(effect.chunk, nullptr);
  struct Case { int level, low, high; };
  // The tone peaks at 16000; the mixer scales it by level / 128.
  for (Case c : {Case{0, 0, 0}, Case{128, 15000, 16100}, Case{64, 7400, 8100}, Case{0, 0, 0}}) {
    set_volumes(128, c.level); // a music level must not leak into the effects channels
    apply_volumes();
    effect.Play(1, 0);
    int peak = peak_after_action(0.3);
    EXPECT_GE(peak, c.low) << "effects level " << c.level;
    EXPECT_LE(peak, c.high) << "effects level " << c.level;
    EXPECT_EQ(Mix_Playing(1), 1) << "the effect plays at every level, silence included";
    silence_everything();
  }
}

TEST_F(AudioTest, SwitchingSoundOnNeedsNoRestart) {
  // Sound off at start-up: the music starts and an effect loops, both at level 0.
  set_volumes(0, 0);
  apply_volumes();
  tune.Load(data_dir, "tone.wav");
  ASSERT_NE(tune.track, nullptr);
  tune.Play();
  sfx[2].Load(data_dir, "high.wav");
  sfx[2].Play(2, -1);
  EXPECT_EQ(peak_after_action(0.3), 0);
  // Sound on: only the levels change, nothing is started again. The two tones differ in pitch,
  // so their levels add up in power: music 16000 x 80/128 and the effect 16000 give an RMS of
  // 13342; either one alone stays below 11400.
  set_volumes(volume_of(5), volume_of(8));
  apply_volumes();
  double rms = rms_of(heard_after_action(0.3));
  EXPECT_GT(rms, 12500);
  EXPECT_LT(rms, 14200);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_EQ(Mix_Playing(2), 1);
  // And off again, through the levels alone.
  set_volumes(0, 0);
  apply_volumes();
  EXPECT_EQ(peak_after_action(0.3), 0);
  sfx[2].Free();
}

TEST_F(AudioTest, SwitchingToTheLoadedTrackDoesNotRestartIt) {
  set_volumes(128, 128);
  apply_volumes();
  switch_music("marker.wav");
  EXPECT_EQ(tune.name, "marker.wav");
  Mix_Music* first = tune.track;
  capture.skip(disk_capture::stale_frames);
  EXPECT_GT(peak_of(capture.read(frames_of(0.5))), 10000) << "the marker tone opens the track";
  EXPECT_EQ(peak_after_action(0.3), 0) << "past the marker the track is silent";
  switch_music("marker.wav");
  EXPECT_EQ(peak_after_action(0.5), 0) << "the same name must not start the track again";
  switch_music("quiet.wav");
  EXPECT_EQ(tune.name, "quiet.wav");
  switch_music("marker.wav");
  EXPECT_GT(peak_after_action(0.2), 10000) << "another track, then back: starts from the beginning";
  EXPECT_EQ(tune.track, first) << "a track once loaded is kept, not loaded again";
}

// While nothing can be heard the device is paused, so that the mixer does no work; an effect
// started meanwhile is not heard late if it would have ended silently (a click shorter than a
// millisecond), and is heard on if not (a tone of two seconds).
TEST_F(AudioTest, NothingIsMixedWhileNothingCanBeHeard) {
  struct Case { int music, effects; Uint8 status; };
  for (Case c : {Case{0, 0, SDL_AUDIO_PAUSED}, Case{0, 16, SDL_AUDIO_PLAYING}, Case{16, 0, SDL_AUDIO_PLAYING},
                 Case{0, 0, SDL_AUDIO_PAUSED}, Case{80, 128, SDL_AUDIO_PLAYING}}) {
    set_volumes(c.music, c.effects);
    apply_volumes();
    EXPECT_EQ(SDL_GetAudioStatus(), c.status) << c.music << " " << c.effects;
  }
  set_volumes(0, 0);
  apply_volumes();
  // The pause holds from the audio thread's next buffer on; one begun before it may still mix an
  // effect started now. The paused device's silence, heard first, shows that buffer is past.
  EXPECT_EQ(peak_after_action(0.1), 0);
  sfx[1].Load(data_dir, "click.wav");
  sfx[1].Play(1, 0);
  sfx[2].Load(data_dir, "tone.wav");
  sfx[2].Play(2, 0);
  EXPECT_EQ(peak_after_action(0.3), 0);
  EXPECT_EQ(Mix_Playing(1), 1) << "held by the paused device";
  set_volumes(0, 128);
  apply_volumes();
  EXPECT_EQ(Mix_Playing(1), 0) << "the click would have ended while the sound was off";
  EXPECT_EQ(Mix_Playing(2), 1);
  EXPECT_GT(peak_after_action(0.2), 10000) << "the tone goes on";
  sfx[1].Free();
  sfx[2].Free();
}

// After two seconds of silence the device closes, so that the media layer's audio thread stops
// waking for every buffer; a level that rises opens it again. What is heard then is what a fresh
// switch would give: the running track from its beginning, the effects as they were.
TEST_F(AudioTest, SilenceClosesTheDeviceAndARisingLevelOpensIt) {
  set_volumes(128, 128);
  apply_volumes();
  switch_music("quiet.wav");
  sfx[2].Load(data_dir, "tone.wav");
  const Mix_Chunk* effect = sfx[2].chunk;
  const size_t threads_open = threads_of_process();
  set_volumes(0, 0);
  apply_volumes();
  for (int i = 0; i < 39; i++) audio_tick();
  EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PAUSED) << "a short silence only pauses";
  {
    draining_capture drain; // the paused device writes silence until its thread has ended
    audio_tick();
  }
  ASSERT_TRUE(audio_is_resting());
  EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_STOPPED);
  EXPECT_LT(threads_after_joins(threads_open), threads_open) << "the audio thread has ended";
  // While resting: levels at 0 keep it closed; effects, tracks and switches hand the mixer nothing.
  apply_volumes();
  sfx[2].Play(2, 0);
  switch_music("marker.wav");
  EXPECT_EQ(tune.track, nullptr);
  for (int i = 0; i < 5; i++) audio_tick();
  EXPECT_TRUE(audio_is_resting());
  set_volumes(128, 0);
  apply_volumes();
  ASSERT_TRUE(audio_is_open());
  EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PLAYING);
  EXPECT_GT(peak_of(capture.read(frames_of(0.3))), 10000) << "the switched-to track, from its beginning";
  capture.skip(frames_of(0.2));
  EXPECT_EQ(peak_of(capture.read(frames_of(0.3))), 0) << "and past its marker";
  EXPECT_EQ(sfx[2].chunk, effect) << "the effects' samples outlast the rest";
  set_volumes(0, 128);
  apply_volumes();
  sfx[2].Play(2, 0);
  EXPECT_GT(peak_after_action(0.2), 10000) << "an effect started after waking is heard";
  sfx[2].Free();
}

// The tracker library's loader frees and reallocates the voices that its player reads while it
// mixes. Every track is loaded with the audio thread held: at start-up, where the levels' tracks
// are kept, and after a rest, where they come back one a frame under the running track.
TEST_F(AudioTest, TracksAreLoadedWithTheAudioThreadHeld) {
  const std::string media = std::string(KELVARO_SOURCE_DIR) + "/media/";
  set_volumes(128, 128);
  apply_volumes();
  const int loads_before = held::loads;
  {
    draining_capture drain; // the mixer runs flat out, and a rest closes the device unblocked
    tune.Load(media.c_str(), "intro.mod");
    ASSERT_NE(tune.track, nullptr) << SDL_GetError();
    tune.Play();
    for (const char* track : level_tracks) keep_music(media.c_str(), track);
    set_volumes(0, 0);
    apply_volumes();
    for (int i = 0; i < 40; i++) audio_tick();
    ASSERT_TRUE(audio_is_resting());
    set_volumes(128, 128);
    apply_volumes();
    for (int i = 0; i < 20; i++) audio_tick(); // one kept track a pass, earlier tests' among them
  }
  EXPECT_EQ(held::loads - loads_before, 2 * (1 + level_track_count)) << "every track at first, and again after the rest";
  EXPECT_EQ(held::unheld_loads, 0);
  EXPECT_EQ(held::audio, 0);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_GT(peak_after_action(2.0), 1000) << "the menu's track plays on";
}

TEST_F(AudioTest, MissingTrackKeepsItsNameAndIsNotTriedAgain) {
  set_volumes(128, 128);
  switch_music("marker.wav");
  std::string first = stderr_of([] { switch_music("missing.mod"); });
  EXPECT_EQ(first.rfind("Couldn't load missing.mod: ", 0), 0u) << first;
  EXPECT_EQ(first.back(), '\n');
  EXPECT_EQ(tune.name, "missing.mod");
  EXPECT_EQ(tune.track, nullptr);
  EXPECT_EQ(Mix_PlayingMusic(), 0) << "the old track was stopped";
  std::string second = stderr_of([] {
    switch_music("missing.mod");
    tune.Play(); // without a track: nothing to hear, nothing handed to the mixer
  });
  EXPECT_EQ(second, "") << "a missing track is not loaded again";
  EXPECT_EQ(peak_after_action(0.2), 0);
}

TEST_F(AudioTest, EffectsThatCannotBeLoadedAreReportedAndStaySilent) {
  struct Case { std::string folder, file, message_start; };
  std::string long_folder = folder + std::string(254 - folder.size() - 8, 'x') + "/";
  const Case cases[] = {
      {folder, "nothing.wav", "Couldn't load nothing.wav: "},
      {folder, "marker.wav", ""},                           // loads: no message
      {long_folder, "tone.wav", "Couldn't load tone.wav: "}, // 255 characters: refused
  };
  for (const Case& c : cases) {
    sound effect;
    std::string message = stderr_of([&] { effect.Load(c.folder.c_str(), c.file.c_str()); });
    EXPECT_EQ(message.rfind(c.message_start, 0), 0u) << message;
    EXPECT_EQ(effect.chunk == nullptr, !c.message_start.empty()) << c.file;
    if (!effect.chunk) {
      effect.Play(1, 0);
      EXPECT_EQ(Mix_Playing(1), 0) << "nothing starts without a sample";
    }
  }
  EXPECT_EQ((long_folder + "tone.wav").size(), 255u);
}

// A WAV file built field by field: the format chunk's fields, the samples, and chunks put in
// before the format and between it and the samples.
struct wav_fields {
  int tag = 1, channels = 1, rate = 22050, bits = 16, align = -1; // -1: channels x bits / 8
  std::string before_format, before_data;
  std::string data = std::string(400, '\x10');
  long data_size = -1; // -1: the samples' own length
};
std::string le(uint32_t v, int n) {
  std::string s;
  for (int i = 0; i < n; i++) s += static_cast<char>(v >> (8 * i));
  return s;
}
std::string chunk(const std::string& id, const std::string& body, bool pad = true) {
  return id + le(static_cast<uint32_t>(body.size()), 4) + body + (pad && body.size() % 2 ? std::string(1, '\0') : "");
}
std::string wav_of(const wav_fields& f) {
  const int align = f.align >= 0 ? f.align : f.channels * f.bits / 8;
  const std::string format = le(f.tag, 2) + le(f.channels, 2) + le(f.rate, 4) + le(f.rate * align, 4) +
                             le(align, 2) + le(f.bits, 2);
  const uint32_t data_size = f.data_size >= 0 ? static_cast<uint32_t>(f.data_size) : static_cast<uint32_t>(f.data.size());
  const std::string body = "WAVE" + f.before_format + chunk("fmt ", format) + f.before_data + "data" +
                           le(data_size, 4) + f.data;
  return "RIFF" + le(static_cast<uint32_t>(body.size()), 4) + body;
}

// The samples a chunk holds, as bytes.
std::string samples_of(const Mix_Chunk* c) {
  return c ? std::string(reinterpret_cast<const char*>(c->abuf), c->alen) : "<none>";
}

// The game reads every effect itself, field by field, and hands the mixer finished samples: the
// media layer never parses an effect file, so no check can disagree with its loader. A file it
// takes sounds exactly as the media layer's own loader would make it sound; anything else is
// one line.
TEST_F(AudioTest, EffectsAreReadByTheGameAndConvertedAsTheMediaLayerWould) {
  auto write = [](const std::string& name, const std::string& bytes) {
    std::FILE* f = std::fopen((folder + name).c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  };
  wav_fields plain;
  wav_fields stereo8;
  stereo8.channels = 2, stereo8.bits = 8, stereo8.rate = 11025;
  wav_fields odd_list = plain;
  odd_list.before_format = chunk("LIST", "abc"); // three bytes and its pad byte
  // The attack: an odd chunk left unpadded. Read as the format says (padded), the chunks fall out
  // of step and no format is found; read without padding, the "format" has 0 channels at 3 Hz.
  wav_fields unpadded = plain;
  unpadded.before_format = chunk("junk", "abc", false);
  wav_fields zero_channels = plain;
  zero_channels.channels = 0;
  wav_fields three_hz = plain;
  three_hz.rate = 3;
  wav_fields twelve_bits = plain;
  twelve_bits.bits = 12;
  wav_fields bad_align = plain;
  bad_align.align = 7;
  wav_fields floats = plain;
  floats.tag = 3, floats.bits = 32;
  wav_fields six_channels = plain;
  six_channels.channels = 6;
  wav_fields past_the_end = plain;
  past_the_end.data_size = 0x7ffffff0;
  wav_fields no_samples = plain;
  no_samples.data.clear();
  wav_fields huge_chunk = plain;
  huge_chunk.before_format = "JUNK" + le(0xfffffff0u, 4);
  struct wav_case {
    const char* what;
    std::string bytes;
    const wav_fields* same_as; // loads, sounding as this clean file does through the media layer
  };
  const wav_case cases[] = {
      {"16-bit mono at 22,050 a second", wav_of(plain), &plain},
      {"8-bit stereo at 11,025 a second", wav_of(stereo8), &stereo8},
      {"an odd-sized chunk, padded, before the format", wav_of(odd_list), &plain},
      {"an odd-sized chunk left unpadded", wav_of(unpadded), nullptr},
      {"no channels", wav_of(zero_channels), nullptr},
      {"3 samples a second", wav_of(three_hz), nullptr},
      {"12 bits a sample", wav_of(twelve_bits), nullptr},
      {"a block of 7 bytes", wav_of(bad_align), nullptr},
      {"floating-point samples", wav_of(floats), nullptr},
      {"six channels", wav_of(six_channels), nullptr},
      {"samples reaching past the end", wav_of(past_the_end), nullptr},
      {"no samples", wav_of(no_samples), nullptr},
      {"a chunk of four thousand million bytes", wav_of(huge_chunk), nullptr},
      {"\"WAVE\" where the length belongs", std::string("RIFFWAVEWAVEdata\0\0\0\0", 20), nullptr},
      {"cut in the format", wav_of(plain).substr(0, 30), nullptr},
      {"samples before their format", "RIFF" + le(100, 4) + "WAVE" + chunk("data", "abcd") + chunk("fmt ", std::string(16, '\1')), nullptr},
  };
  for (const wav_case& c : cases) {
    write("crafted.wav", c.bytes);
    sound effect;
    const std::string message = stderr_of([&] { effect.Load(folder.c_str(), "crafted.wav"); });
    if (!c.same_as) {
      EXPECT_EQ(effect.chunk, nullptr) << c.what;
      EXPECT_EQ(message.rfind("Couldn't load crafted.wav: ", 0), 0u) << c.what << ": " << message;
      EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << c.what << ": " << message;
      continue;
    }
    EXPECT_EQ(message, "") << c.what;
    write("clean.wav", wav_of(*c.same_as));
    Mix_Chunk* theirs = Mix_LoadWAV_RW(SDL_RWFromFile((folder + "clean.wav").c_str(), "rb"), 1);
    ASSERT_NE(theirs, nullptr) << c.what << ": " << Mix_GetError();
    EXPECT_EQ(samples_of(effect.chunk), samples_of(theirs)) << c.what;
    Mix_FreeChunk(theirs);
  }
  unlink((folder + "crafted.wav").c_str());
  unlink((folder + "clean.wav").c_str());
}

TEST_F(AudioTest, OptionVolumesMapOntoMixerLevels) {
  struct Case { int music_vol, sfx_vol, music, effects; };
  for (Case c : {Case{0, 0, 0, 0}, Case{5, 8, 80, 128}, Case{8, 0, 128, 0}, Case{1, 7, 16, 112}}) {
    set_volumes(volume_of(c.music_vol), volume_of(c.sfx_vol));
    EXPECT_EQ(music_level, c.music);
    EXPECT_EQ(effects_level, c.effects);
    apply_volumes();
    EXPECT_EQ(Mix_VolumeMusic(-1), c.music);
    EXPECT_EQ(Mix_Volume(1, -1), c.effects);
    EXPECT_EQ(Mix_Volume(2, -1), c.effects);
  }
}

TEST_F(AudioTest, DeviceClosesOnlyAsOftenAsItOpened) {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  audio_open(); // already open: not opened a second time
  EXPECT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);
  EXPECT_EQ(frequency, 22050);
  EXPECT_EQ(format, AUDIO_S16LSB);
  EXPECT_EQ(channels, 2);
  {
    // Objects that outlive the device, as the globals do at process exit.
    music track;
    sound effect;
    track.Load(data_dir, "marker.wav");
    effect.Load(data_dir, "tone.wav");
    track.Play();
    effect.Play(1, 0);
    capture.finish(); // the driver may then stop writing
    audio_close();
    EXPECT_FALSE(audio_is_open());
    EXPECT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 0);
    audio_close(); // a second close is ignored
    SDL_Quit();
  }
  // Start again for whatever runs after this test.
  ASSERT_TRUE(capture.prepare());
  ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0);
  audio_open();
  EXPECT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);
  EXPECT_GT(capture.read(1024).size(), 0u);
}

} // namespace
