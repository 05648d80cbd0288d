// Small helpers shared by the menu screens: the click sound and the confirm buttons.
#pragma once

// The click of every menu: "zo_1.wav" once on channel 1.
void click();
// True when one of the five confirm buttons (START, A, B, X, Y) is pressed this frame.
bool confirm_pressed();
