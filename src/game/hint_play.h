// The play screen's hint: the player's request (keys, buttons, the layout's "?" area), the search
// worked in slices over the frames, the blinking arrow on the cell to step into, the lost-board
// message, and the optional warning that says by itself when a step has lost the level.
#pragma once
#include <string>

// 1: the board says so by itself when a step loses the level. Kept in hint.tll (one number);
// missing, short or junk: 0.
extern int warn_when_lost;
void read_hint_options();
void save_hint_options();

// A level starts: nothing shown, nothing remembered; the option is read again.
void hint_level_start();
// The player asks for a hint (answered as soon as the marker rests).
void ask_hint();
// The player switches the warning on or off (saved at once).
void toggle_lost_warning();
// Whether (x, y) falls on the layout's "?" area; false on layouts without one.
bool hint_area_contains(int x, int y);
// Once per game frame, after the controls: works on the hint and draws what it shows.
void hint_frame();
// Whether a hint is being worked out (asked, or the warning's own check).
bool hint_working();
// The layout's "?" area and hint key help, drawn with the backdrop.
void draw_hint_key();

// Messages that are no answer of the search (see lost_message).
enum { SAYS_WARNING_ON = 100, SAYS_WARNING_OFF = 101 };

// What the board says: for a hint_kind (with the undos of HINT_UNDO) or a SAYS_ message, the
// whole sentence or, where the layout is small, the short form. Empty for anything else.
std::string lost_message(int kind, int undos, bool short_form);
