// Start-up, one pass of the main loop, and shut-down.
#pragma once
#include <string>

// The media folder for a program started as argv0: everything up to the last backslash, then
// "media/". Returns false when the folder does not fit data_dir.
bool media_folder_from(const std::string& argv0, std::string& folder);

int app_startup(const char* argv0); // 0 when the game can run
// One frame: input, focus, the screen's handler. The desktop loop and the browser's frame
// callback both run it; only the desktop sleeps after it, to the next tick of the frame clock.
void app_frame();
void main_loop_pass();               // one frame of the desktop loop: app_frame, then clock_wait
void dispatch_screen();              // calls the frame handler that state names
void app_shutdown();                 // frees the buffers and closes the media layer
void on_focus();
// What saving the options sets in motion: the sound switched on (keep_sound 0), the display
// re-opened when full screen changed. Start-up installs it as options_effects.
void apply_option_effects(int keep_sound);
void exit_to_launcher();
