// Listening to the mixer through SDL's disk audio driver and a named pipe.
#include "disk_capture.h"

#include <SDL/SDL_mixer.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

disk_capture::~disk_capture() { remove(); }

void disk_capture::remove() {
  finish();
  if (!pipe_path.empty()) unlink(pipe_path.c_str());
  if (!dir.empty()) rmdir(dir.c_str());
  pipe_path.clear();
  dir.clear();
}

bool disk_capture::prepare() {
  remove();
  measured_rate = 0;
  char tmpl[] = "/tmp/kelvaro_audio_XXXXXX";
  if (!mkdtemp(tmpl)) return false;
  dir = tmpl;
  pipe_path = dir + "/out.raw";
  if (mkfifo(pipe_path.c_str(), 0600) != 0) return false;
  // Opening the reading end first lets the driver's open for writing succeed at once.
  fd = open(pipe_path.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return false;
  // A small pipe keeps little old output between an action and what we read after it.
  fcntl(fd, F_SETPIPE_SZ, 4096);
  // The driver gets a write error, not a signal, once we stop listening.
  std::signal(SIGPIPE, SIG_IGN);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", pipe_path.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1); // as fast as we read: the pipe sets the pace
  return true;
}

std::vector<int16_t> disk_capture::read(size_t frames, int timeout_ms) {
  std::vector<int16_t> out(frames * 2);
  char* bytes = reinterpret_cast<char*>(out.data());
  size_t want = out.size() * sizeof(int16_t), got = 0;
  while (fd >= 0 && got < want) {
    pollfd p{fd, POLLIN, 0};
    int ready = poll(&p, 1, timeout_ms);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break; // the driver went quiet: report what we have
    ssize_t n = ::read(fd, bytes + got, want - got);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  out.resize(got / (2 * sizeof(int16_t)) * 2);
  return out;
}

int disk_capture::rate() {
  if (measured_rate > 0) return measured_rate;
  int mixer_rate = 0, channels = 0;
  Uint16 format = 0;
  if (fd < 0 || !Mix_QuerySpec(&mixer_rate, &format, &channels) || format != AUDIO_S16SYS || channels != 2)
    return 0;
  // One second of a 441 Hz tone in the mixer's own format, on a channel of its own.
  const double tone_hz = 441.0;
  std::vector<int16_t> pcm(static_cast<size_t>(mixer_rate) * 2);
  for (size_t i = 0; i < pcm.size(); i += 2)
    pcm[i] = pcm[i + 1] = static_cast<int16_t>(std::lround(12000 * std::sin(2 * M_PI * tone_hz * (i / 2) / mixer_rate)));
  Mix_Chunk* tone = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(pcm.data()), static_cast<Uint32>(pcm.size() * 2));
  if (!tone) return 0;
  const int channel = Mix_PlayChannel(-1, tone, 0);
  if (channel >= 0) {
    Mix_Volume(channel, MIX_MAX_VOLUME);
    skip(stale_frames);
    // A quarter of a second even at 192,000 frames a second; silence around the tone has no
    // crossings.
    const double measured = rate_of_tone(read(48000), tone_hz);
    // Reported as the nearest rate devices run at when it is that within half a percent.
    measured_rate = static_cast<int>(std::lround(measured));
    for (int usual : {8000, 11025, 16000, 22050, 24000, 32000, 44100, 48000, 88200, 96000, 192000})
      if (std::fabs(measured - usual) < usual * 0.005) measured_rate = usual;
    Mix_HaltChannel(channel);
  }
  Mix_FreeChunk(tone);
  return measured_rate;
}

void disk_capture::finish() {
  if (fd >= 0) close(fd);
  fd = -1;
}

int peak_of(const std::vector<int16_t>& samples) {
  int peak = 0;
  for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

size_t longest_full_scale_run(const std::vector<int16_t>& samples) {
  size_t best = 0;
  for (size_t channel = 0; channel < 2; channel++) {
    size_t run = 0;
    for (size_t i = channel; i < samples.size(); i += 2) {
      run = (samples[i] >= 32767 || samples[i] <= -32767) ? run + 1 : 0;
      best = std::max(best, run);
    }
  }
  return best;
}

double rate_of_tone(const std::vector<int16_t>& samples, double tone_hz) {
  size_t first = 0, last = 0, crossings = 0;
  for (size_t i = 2; i < samples.size(); i += 2) {
    if (samples[i - 2] < 0 && samples[i] >= 0) {
      if (crossings == 0) first = i / 2;
      last = i / 2;
      crossings++;
    }
  }
  if (crossings < 2) return 0;
  return static_cast<double>(last - first) / static_cast<double>(crossings - 1) * tone_hz;
}
