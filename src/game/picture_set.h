// A level's background and tile sheet: decoded only when the group of levels changes, and then a
// few rows a frame while the level's title is on the screen, not in the frame that starts it.
#pragma once

// Asks for the pictures of `level`'s group (a level outside every group asks for nothing). What
// the sprites already hold is kept; a JPEG that differs starts decoding in steps, anything else
// is loaded whole at once. pic_back and pic_cells keep their pictures until finish_picture_set().
void start_picture_set(int level);
// Decodes one frame's share of what is still to decode.
void advance_picture_set();
// Decodes what is left at once and puts the pictures into pic_back and pic_cells.
void finish_picture_set();
// Whether some picture is still being decoded.
bool picture_set_pending();
// Drops the decoding in progress (shut-down).
void drop_picture_set();
