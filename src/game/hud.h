// In-game controls (restart, save and quit, undo, sound, volumes, minimize) and the question.
#pragma once

void hud_frame();
void question_frame(int kind);
void toggle_sound();
void minimize_game();
