// Start-up, one pass of the main loop, and shut-down.
#pragma once
#include <string>

// The media folder for a program started as argv0: everything up to the last backslash, then
// "media/". Returns false when the folder does not fit data_dir.
bool media_folder_from(const std::string& argv0, std::string& folder);

// The command line: --scale N (1 .. 8) sets the window's enlargement. 0 to go on; otherwise the
// exit status (-1 for a plain 0 after --help), with the text to print in message.
int read_command_line(int argc, const char* const* argv, std::string& message);
int app_startup(const char* argv0); // 0 when the game can run
void main_loop_pass();               // one frame: input, focus, screen handler, clock
void dispatch_screen();              // calls the frame handler that state names
void app_shutdown();                 // frees the buffers and closes the media layer
void on_focus();
// Whether the application state of this frame (SDL_GetAppState's bits) counts as focus; it
// remembers whether the media layer reports keyboard focus at all, until forget_focus_reports.
bool counts_as_focus(unsigned app_state);
void forget_focus_reports();
// F11: full screen on or off at once, written to opt.tll and applied as the options screen does.
void switch_fullscreen();
// What saving the options sets in motion: the sound switched on (keep_sound 0), the display
// re-opened when full screen changed. Start-up installs it as options_effects.
void apply_option_effects(int keep_sound);
void exit_to_launcher();
