// The process's footing: standard descriptors that are always valid, and the one way a failure
// ends the game.
#pragma once

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that no file, socket or
// display connection opened later can take their place (a message on stderr would otherwise be
// written into it). Called first thing in main.
void make_standard_descriptors_valid();

// What ending the game takes: closing the audio device, the joystick and the media layer, and
// the console's launcher hand-over. Start-up installs it before anything is opened.
void set_fatal_cleanup(void (*cleanup)());

// Ends the game after a failure it cannot go on from: prints the message as one line on stderr,
// runs the installed clean-up, and exits with status (never 0).
[[noreturn]] void fatal_exit(int status, const char* format, ...) __attribute__((format(printf, 2, 3)));
