// The entry point: start-up, the main loop at 20 frames per second, shut-down.
#include "app/app.h"
#include "core/globals.h"
#include "core/process.h"

int main(int argc, char** argv) {
  // Before anything opens a file: a closed stderr must not become the display's connection.
  make_standard_descriptors_valid();
  if (app_startup(argc > 0 ? argv[0] : "") != 0) return 1;
  while (running) main_loop_pass();
  app_shutdown();
  exit_to_launcher(); // returns only when there is no launcher to hand over to
  return 0;
}
