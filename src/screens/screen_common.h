// Small helpers shared by the menu screens: the click sound, the confirm buttons, the page blinds,
// the mark under a chosen item.
#pragma once

class font;

// The click of every menu: "zo_1.wav" once on channel 1.
void click();
// True when one of the five confirm buttons (START, A, B, X, Y) is pressed this frame.
bool confirm_pressed();
// Starts the blinds that lay the picture now on the screen over the old one, which the caller
// kept in back buffer 0 before drawing the new page.
void start_blinds(int direction, int frames, int blinds);
// Underlines the text that f printed last: the highlighted item of a menu, the options or a
// question is marked by this shape as well as by its gold colour, for players who cannot tell the
// colours apart.
void underline_choice(const font& f);
