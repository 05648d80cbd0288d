// Listening to the mixer: SDL's disk audio driver writes what the mixer plays into a pipe that we
// read, so tests and the music renderer hear the real output without waiting on the wall clock.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class disk_capture {
public:
  // Frames (stereo pairs) that may still sit in the pipe and the driver's buffer from before an
  // action; read and drop this many to hear only what came after it.
  static constexpr size_t stale_frames = 4096;

  disk_capture() = default;
  ~disk_capture();
  disk_capture(const disk_capture&) = delete;
  disk_capture& operator=(const disk_capture&) = delete;

  // Points the disk driver at a fresh pipe. Call before the audio subsystem is initialised
  // (again after it was shut down, to listen to the next opening).
  bool prepare();
  // Reads the next frames of output (interleaved left/right samples); fewer when the driver
  // produced nothing for timeout_ms.
  std::vector<int16_t> read(size_t frames, int timeout_ms = 5000);
  // Drops frames of output.
  void skip(size_t frames) { read(frames); }
  // Stops listening; the driver then stops writing. Call before the device is closed.
  void finish();
  // The frames per second the device really writes, measured (once; 0 when it cannot be) from a
  // tone played through the open mixer. The mixer reports the rate it was opened with, but a
  // media layer may run the device at another one and convert: the newer SDL 1.2 opened at
  // 22,050 writes 44,100 frames a second through its disk driver.
  int rate();

private:
  void remove();
  int fd = -1;
  int measured_rate = 0;
  std::string dir, pipe_path;
};

// Largest absolute sample value, and the longest run of consecutive full-scale samples in
// either channel.
int peak_of(const std::vector<int16_t>& samples);
size_t longest_full_scale_run(const std::vector<int16_t>& samples);
// The frames per second at which samples (interleaved stereo) carry a tone of the given pitch,
// from the left channel's rising zero crossings; 0 without two of them.
double rate_of_tone(const std::vector<int16_t>& samples, double tone_hz);
