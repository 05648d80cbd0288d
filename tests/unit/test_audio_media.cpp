// The shipped effects and music, loaded through the game's sound and music classes and heard
// through SDL's disk audio driver: every file loads, sounds, never clips, and the effects stand
// out over the music at the default volumes without jumping far above it (the A-weighted
// figures are tools/audio/measure_audio.py's).
#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "core/settings.h"
#include "disk_capture.h"

namespace {

const std::string media = std::string(KELVARO_SOURCE_DIR) + "/media/";
const char* const effect_files[] = {"zo_1.wav", "zo_2.wav", "level.wav",
                                    "level_n.wav", "maybe.wav", "zo_end.wav"};
const char* const track_files[] = {"intro.mod", "zo_gra.mod", "zo_gra2.mod",
                                   "zo_gra3.mod", "zo_gra4.mod", "zo_gra5.mod"};

disk_capture capture;
int rate; // frames a second the device writes (not always the mixer's 22,050)

double rms_of(const std::vector<int16_t>& samples) {
  double sum = 0;
  for (int16_t s : samples) sum += static_cast<double>(s) * s;
  return samples.empty() ? 0 : std::sqrt(sum / samples.size());
}

// The RMS of the loudest tenth of a second (interleaved stereo), or of the whole when shorter.
double loudest_tenth(const std::vector<int16_t>& samples) {
  const size_t window = std::min<size_t>(samples.size(), 22050 / 10 * 2);
  if (window == 0) return 0;
  double sum = 0, best = 0;
  for (size_t i = 0; i < samples.size(); i++) {
    sum += static_cast<double>(samples[i]) * samples[i];
    if (i >= window) sum -= static_cast<double>(samples[i - window]) * samples[i - window];
    if (i + 1 >= window) best = std::max(best, sum);
  }
  return std::sqrt(best / window);
}

class AudioMediaTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(capture.prepare());
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    audio_open();
    ASSERT_TRUE(audio_is_open());
    rate = capture.rate();
    ASSERT_GT(rate, 0) << "no tone came through the disk driver";
  }
  static void TearDownTestSuite() {
    capture.finish();
    audio_close();
    SDL_Quit();
  }
};

TEST_F(AudioMediaTest, EveryTrackPlaysWithoutSilenceOrClipping) {
  // At the highest music level, where clipping would show first.
  set_volumes(volume_of(8), volume_of(8));
  for (const char* file : track_files) {
    music track;
    track.Load(media.c_str(), file);
    ASSERT_NE(track.track, nullptr) << file << ": " << SDL_GetError();
    track.Play();
    capture.skip(disk_capture::stale_frames);
    // From the fifth second on every song sounds: the slow ones are still in their opening of
    // chords without a tune, which holds its level but has few sharp peaks.
    std::vector<int16_t> heard = capture.read(static_cast<size_t>(rate) * 12);
    ASSERT_EQ(heard.size(), static_cast<size_t>(rate) * 12 * 2) << file;
    std::vector<int16_t> later(heard.begin() + rate * 2 * 5, heard.end());
    EXPECT_GT(peak_of(later), 4000) << file;
    EXPECT_GT(rms_of(later), 1000) << file;
    EXPECT_LE(longest_full_scale_run(heard), 2u) << file << " clips";
    EXPECT_LT(peak_of(heard), 30000) << file << " comes close to clipping";
    track.Halt();
  }
}

TEST_F(AudioMediaTest, EveryEffectSoundsCleanlyAndStandsOutOverTheMusic) {
  // The default volumes: music 5 (80), effects 8 (128).
  set_volumes(volume_of(5), volume_of(8));
  apply_volumes();
  double loudest_music = 0;
  for (const char* file : track_files) {
    music track;
    track.Load(media.c_str(), file);
    track.Play();
    capture.skip(disk_capture::stale_frames);
    loudest_music = std::max(loudest_music, rms_of(capture.read(static_cast<size_t>(rate) * 12)));
    track.Halt();
  }
  capture.skip(disk_capture::stale_frames);
  for (const char* file : effect_files) {
    sound effect;
    effect.Load(media.c_str(), file);
    ASSERT_NE(effect.chunk, nullptr) << file << ": " << SDL_GetError();
    // Nothing else sounds now, so the effect is heard from its very start.
    effect.Play(2, 0);
    std::vector<int16_t> heard = capture.read(static_cast<size_t>(rate) * 4);
    EXPECT_EQ(Mix_Playing(2), 0) << file << " lasts longer than four seconds";
    // Heard over the music (4 dB above the loudest song's level) and not a jump (16 dB).
    const double level = loudest_tenth(heard);
    EXPECT_GT(level, loudest_music * 1.6) << file << " is drowned by the music";
    EXPECT_LT(level, loudest_music * 6.3) << file << " jumps far above the music";
    EXPECT_LE(longest_full_scale_run(heard), 2u) << file << " clips";
  }
}

} // namespace
