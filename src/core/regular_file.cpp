// Opening and reading only regular files.
#include "core/regular_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int open_regular_file(const std::string& path, std::string* why) {
  if (why) why->clear();
  // O_NONBLOCK: opening a FIFO with no writer would otherwise wait for one, for ever.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (why && errno != ENOENT && errno != ENOTDIR) *why = std::strerror(errno);
    return -1;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    if (why) *why = "not a regular file";
    return -1;
  }
  // Reads of a regular file never block; the flag is cleared all the same for plain reads.
  const int flags = fcntl(fd, F_GETFL);
  if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

bool read_small_file(const std::string& path, std::string& bytes, size_t max_bytes, std::string* why) {
  bytes.clear();
  const int fd = open_regular_file(path, why);
  if (fd < 0) return false;
  char buffer[65536];
  while (bytes.size() < max_bytes) {
    size_t want = max_bytes - bytes.size();
    if (want > sizeof buffer) want = sizeof buffer;
    const ssize_t got = ::read(fd, buffer, want);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  return true;
}
