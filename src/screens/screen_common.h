// Small helpers shared by the menu screens: the click sound, the confirm buttons, the page blinds.
#pragma once

// The click of every menu: "zo_1.wav" once on channel 1.
void click();
// True when one of the five confirm buttons (START, A, B, X, Y) is pressed this frame.
bool confirm_pressed();
// Starts the blinds that lay the picture now on the screen over the old one, which the caller
// kept in back buffer 0 before drawing the new page.
void start_blinds(int direction, int frames, int blinds);
