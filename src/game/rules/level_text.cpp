// The one-character text form of cell codes: pictures of levels for tools and test boards.
#include "game/rules/level_text.h"

#include <cstring>

namespace {
const char CHARS[] = ".123456789>^<vSGabcABC"; // indexed by cell code 0..21
}

char cell_char(int code) {
  if (code < 0 || code > CELL_TELEPORT_LAST) return '?';
  return CHARS[code];
}

int char_code(char c) {
  // strchr would also match the terminating '\0' at index 22, which is no cell code, so it is
  // turned away first.
  if (c == '\0') return -1;
  const char* at = std::strchr(CHARS, c);
  return at ? static_cast<int>(at - CHARS) : -1;
}

// Nothing in b is written until all ten rows have passed, so a false return leaves b as it was.
bool board_from_rows(board_state& b, const char* const rows[BOARD_SIZE]) {
  int cells[BOARD_SIZE][BOARD_SIZE];
  for (int y = 0; y < BOARD_SIZE; y++) {
    if (!rows[y] || std::strlen(rows[y]) != BOARD_SIZE) return false;
    for (int x = 0; x < BOARD_SIZE; x++) {
      int code = char_code(rows[y][x]);
      if (code < 0) return false;
      // Strings are read row by row, but cells are held [column][row], as in the level store.
      cells[x][y] = code;
    }
  }
  // Runs one past the picture so that column 10 and row 10 are set to the empty border.
  for (int x = 0; x <= BOARD_SIZE; x++)
    for (int y = 0; y <= BOARD_SIZE; y++)
      b.board[x][y] = (x < BOARD_SIZE && y < BOARD_SIZE) ? cells[x][y] : CELL_EMPTY;
  for (int x = 0; x < BOARD_SIZE; x++)
    for (int y = 0; y < BOARD_SIZE; y++)
      if (cells[x][y] == CELL_START) cell_pixel(b, x, y, b.marker_x, b.marker_y);
  return true;
}

// Codes outside 0..21 print as '?', which char_code will not read back.
std::string level_rows(const int cells[BOARD_SIZE][BOARD_SIZE]) {
  std::string out;
  for (int y = 0; y < BOARD_SIZE; y++) {
    for (int x = 0; x < BOARD_SIZE; x++) out += cell_char(cells[x][y]);
    out += '\n';
  }
  return out;
}
