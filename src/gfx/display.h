// The display surface, its three back buffers and the copies between them.
#pragma once
#include <cstdint>

struct SDL_Surface;
struct _SDL_Joystick;

extern SDL_Surface* screen;
extern SDL_Surface* screen2[3];
extern int draw_enabled;
// Counts every load and release of a picture and every opening of the display: a drawing kept
// from pictures is out of date once it has moved.
extern unsigned long picture_changes;

// Opens video, joystick and timer and sets the mode; a display that cannot be had ends the game
// (fatal_exit) with one line saying why and what to try.
void display_open(const char* title, int width, int height, int fullscreen);
// Sets the new mode in place (the media layer stays open); when the display refuses it, the old
// mode is set again, and only when that fails too does the game end.
void display_reopen(const char* title, int fullscreen);
// Tests replace the media layer's mode setting to make it fail; nullptr puts it back.
using set_mode_function = SDL_Surface* (*)(int width, int height, int bpp, unsigned flags);
void display_set_mode_function(set_mode_function f);
void display_close(); // frees the screen's buffers and closes the media layer (tests and shut-down)
void set_drawing(int on);
void flip();
void screen_screen2(int n);
void screen2_screen(int n);
void screen2_screen(int n, int pos_x, int pos_y);
void screen2_screen(int n, int pos_x, int pos_y, int x, int y, int x1, int y1);
void free_screen2();
int screen_width();
int screen_height();
