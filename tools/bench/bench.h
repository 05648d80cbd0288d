// The benchmark's shared parts: the scenes the game is driven through, the per-frame probe that
// times or counts them, and the start-up split gathered by the linker's wrapped loaders.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "driver.h"

namespace bench {

// What a scene asks of the probe around each frame it wants measured.
class frame_probe {
public:
  virtual ~frame_probe() = default;
  // Runs one main-loop pass as frame `index` of `scene`.
  virtual void frame(kelvaro_test::game_driver& d, const char* scene, int index) = 0;
  // The floor of the run: one full-screen copy from a back buffer to the screen and the flip.
  virtual void floor(int samples) = 0;
};

// Runs one pass unmeasured.
inline void pass(kelvaro_test::game_driver& d, int frames = 1) { d.step(frames); }

// A game folder for a shipped layout, made ready for the scenes: fades on, sound on, no saved
// game, and a level set whose level 1 is the benchmark's own row of count cells.
void prepare_folder(const kelvaro_test::game_folder& folder);

// The scenes in their fixed order. Each starts from the menu at rest and leaves it at rest, so
// every repeat of a scene does the same work. The probe sees only the scene's own frames.
// last_run: also the full-screen re-open, which leaves the display re-opened.
void run_scenes(kelvaro_test::game_driver& d, frame_probe& probe, int floor_samples, bool last_run = true);

// For the idle measure: the menu at rest, and level 1 (the full board) at rest, its opening over.
void go_to_menu_at_rest(kelvaro_test::game_driver& d);
void go_to_level_at_rest(kelvaro_test::game_driver& d);

// The names of the scenes, in the order of the tables.
const std::vector<std::string>& scene_names();

// Monotonic and main-thread CPU clocks, in nanoseconds.
int64_t wall_ns();
int64_t cpu_ns();

// Start-up split, filled by the wrapped loaders while `recording` is on (startup_split.cpp).
struct startup_split {
  bool recording = false;
  int64_t display = 0, pack_index = 0, pictures = 0, fonts = 0, sounds = 0, music = 0;
  int64_t decode = 0;  // of pictures and fonts: the decoder alone
  int64_t convert = 0; // of pictures and fonts: conversion to the display's format
  std::vector<std::string> picture_names; // every picture file read, fonts' pictures included
};
extern startup_split split;

// The peak resident memory of this process in kilobytes (VmHWM), or -1.
long peak_resident_kb();

} // namespace bench
