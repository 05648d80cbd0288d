// The entry point: the command line, start-up, the main loop at 20 frames per second, shut-down.
#include <cstdio>
#include <string>

#include "app/app.h"
#include "core/globals.h"
#include "core/process.h"

int main(int argc, char** argv) {
  // Before anything opens a file: a closed stderr must not become the display's connection.
  make_standard_descriptors_valid();
  std::string message;
  const int status = read_command_line(argc, argv, message);
  if (status != 0) {
    std::fputs(message.c_str(), status < 0 ? stdout : stderr);
    return status < 0 ? 0 : status;
  }
  if (app_startup(argc > 0 ? argv[0] : "") != 0) return 1;
  while (running) main_loop_pass();
  app_shutdown();
  exit_to_launcher(); // returns only when there is no launcher to hand over to
  return 0;
}
