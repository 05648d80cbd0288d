// cont.tll: the level the player reached.
#pragma once

void read_saved_game();
void write_saved_game();
