// Atomic replacement of the options and save files.
#include "core/atomic_file.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {
file_keeper keeper = nullptr;
} // namespace

void set_file_keeper(file_keeper k) { keeper = k; }

bool write_file_atomically(const std::string& path, const std::string& bytes) {
  std::string temp = path + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      ::close(fd);
      ::unlink(temp.c_str());
      return false;
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) {
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  if (::close(fd) != 0 || std::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return keeper == nullptr || keeper(path, bytes);
}
