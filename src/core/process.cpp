// The process's footing: valid standard descriptors, and the one way a failure ends the game.
#include "core/process.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {
void (*fatal_cleanup)() = nullptr;
bool ending = false;
} // namespace

void make_standard_descriptors_valid() {
  for (int fd = 0; fd <= 2; fd++) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // open() takes the lowest free descriptor, which is this one.
    const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

void set_fatal_cleanup(void (*cleanup)()) { fatal_cleanup = cleanup; }

void fatal_exit(int status, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // One line, whatever the media layer's error text holds.
  for (char* c = text; *c; c++)
    if (*c == '\n' || *c == '\r') *c = ' ';
  std::fprintf(stderr, "%s\n", text);
  std::fflush(stderr);
  if (status == 0) status = 1; // a failure is never reported as success
  // A failure inside the clean-up itself must not start it again.
  if (ending) _exit(status);
  ending = true;
  if (fatal_cleanup) fatal_cleanup();
  std::exit(status); // the exit handlers still run: the console's launcher takes over there
}
