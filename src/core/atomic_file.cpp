// Atomic replacement of the options and save files.
#include "core/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace {
// A temporary name of its own for every save: two copies of the game saving in one folder never
// share one, and a name planted in advance (a link, a file nobody may write) is never used.
int create_temporary(const std::string& path, std::string& temp) {
  static unsigned long serial = 0;
  const unsigned long pid = static_cast<unsigned long>(getpid());
  for (int attempt = 0; attempt < 100; attempt++) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const unsigned long n = ++serial;
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".%lu.%lu.%lx.tmp", pid, n,
                  static_cast<unsigned long>(now.tv_nsec) ^ (n * 2654435761UL));
    temp = path + suffix;
    // Created here or not at all, and never through a link.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}
} // namespace

bool write_file_atomically(const std::string& path, const std::string& bytes) {
  std::string temp;
  const int fd = create_temporary(path, temp);
  if (fd < 0) return false;
  size_t done = 0;
  bool ok = true;
  while (ok && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += static_cast<size_t>(n);
  }
  if (ok && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  // The rename is the commit point: a reader sees the old file or the new one, whole.
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}
