// STUB: replaced by the rules work.
#include "game/rules/rules.h"
bool read_level_set(const std::string&, level_store&, std::string*) { return false; }
void load_level(board_state&, const level_store&, int) {}
int count_cells(board_state&) { return 0; }
void cell_of_marker(const board_state&, int& x, int& y) { x = y = 0; }
void cell_pixel(const board_state&, int, int, float& px, float& py) { px = py = 0; }
int check_step(board_state&, int, int, int, int) { return 0; }
void start_step(board_state&, int) {}
void advance_step(board_state&) {}
void finish_step(board_state&) {}
void jump_to_partner(board_state&, int) {}
void check_stuck(board_state&) {}
void undo_step(board_state&) {}
void reset_level_state(board_state&) {}
