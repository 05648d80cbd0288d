// Drawing the play screen: backdrop, cells, marker and level title.
#pragma once

void load_picture_set(int level);
void draw_backdrop();
void draw_cells();
void draw_marker();
void draw_level_title();
