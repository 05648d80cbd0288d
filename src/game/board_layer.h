// The play screen's still part, the backdrop with the cells on it, kept in a picture of its own
// while the board does not change: a game frame copies it instead of drawing it again.
#pragma once

// Draws the backdrop and the cells, as draw_backdrop() then draw_cells() would, from the kept
// picture when nothing it was drawn from has changed since.
void draw_board();

// Draws the kept picture afresh in the next frame (a level's start); it keeps its memory.
void forget_board();
// Releases the kept picture (shut-down).
void release_board();
