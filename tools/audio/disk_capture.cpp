// Listening to the mixer through SDL's disk audio driver and a named pipe.
#include "disk_capture.h"

#include <algorithm>
#include <cerrno>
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
