// A one-character text form of the cell codes, for the level tool's pictures and for tests that
// draw their boards as ten strings.
#pragma once
#include "game/rules/rules.h"

// '.' empty, '1'..'9' count cells, '>' '^' '<' 'v' arrows, 'S' start, 'G' goal,
// 'a' 'b' 'c' the first teleport of pairs 1..3 (16..18), 'A' 'B' 'C' their partners (19..21).
char cell_char(int code);
// The code of a character of that form; -1 for a character that is none.
int char_code(char c);
// Fills columns and rows 0..9 of b from ten strings of ten characters (row 0 first) and puts the
// marker on the last start, as a level load would. Returns false on a malformed picture.
bool board_from_rows(board_state& b, const char* const rows[BOARD_SIZE]);
// The level's cells as ten lines of ten characters.
std::string level_rows(const int cells[BOARD_SIZE][BOARD_SIZE]);
