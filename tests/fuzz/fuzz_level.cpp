// level.txt: any file gives a level set of known cell codes, and every level of it can be played
// step by step and undone back to where it started without reading outside the board.
#include <cstring>

#include "fuzz_common.h"
#include "game/rules/rules.h"

namespace {
level_store store;
board_state board;
const int steps_per_level = 24;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::put_file("level.txt", data, size);
  std::string warnings;
  FUZZ_CHECK(read_level_set(fuzz::folder() + "level.txt", store, &warnings));
  for (int l = 0; l < LEVEL_COUNT; l++)
    for (int x = 0; x < BOARD_SIZE; x++)
      for (int y = 0; y < BOARD_SIZE; y++)
        FUZZ_CHECK(store.cells[l][x][y] >= CELL_EMPTY && store.cells[l][x][y] <= CELL_TELEPORT_LAST);

  // The same bytes choose the directions tried, so the fuzzer steers the walk as well.
  size_t pick = 0;
  for (int level = 1; level <= LEVEL_COUNT; level++) {
    std::memset(static_cast<void*>(&board), 0, sizeof board);
    board.fps = 20;
    board.scale = 1;
    reset_level_state(board);
    load_level(board, store, level);
    const float start_x = board.marker_x, start_y = board.marker_y;
    int start_cells[BOARD_SIZE + 1][BOARD_SIZE + 1];
    std::memcpy(start_cells, board.board, sizeof start_cells);
    count_cells(board);
    check_stuck(board);

    int taken = 0;
    for (int s = 0; s < steps_per_level && !board.stuck && !board.level_done; s++) {
      // Like a player exploring: the preferred direction first, then the others in turn.
      const int first = size ? data[pick++ % size] % 4 : s % 4;
      int dir = DIR_NONE;
      for (int turn = 0; turn < 4 && dir == DIR_NONE; turn++) {
        const int d = (first + turn) % 4 + 1;
        int x, y;
        cell_of_marker(board, x, y);
        const int dx = d == DIR_RIGHT ? 1 : d == DIR_LEFT ? -1 : 0;
        const int dy = d == DIR_DOWN ? 1 : d == DIR_UP ? -1 : 0;
        if (check_step(board, x + dx, y + dy, d, 1)) dir = d;
      }
      if (dir == DIR_NONE) break;
      taken++;
      start_step(board, dir);
      for (int frame = 0; frame < 100 && board.move_dir != DIR_NONE; frame++) advance_step(board);
      FUZZ_CHECK(board.move_dir == DIR_NONE);
      int x, y;
      cell_of_marker(board, x, y);
      FUZZ_CHECK(x >= 0 && x < BOARD_SIZE && y >= 0 && y < BOARD_SIZE);
    }
    FUZZ_CHECK(board.undo_count == taken);
    while (board.undo_count > 0) undo_step(board);
    // Undo puts back every cell the walk lowered or destroyed, and the marker on its start.
    FUZZ_CHECK(std::memcmp(start_cells, board.board, sizeof start_cells) == 0);
    FUZZ_CHECK(board.marker_x == start_x && board.marker_y == start_y);
    for (int i = 0; i <= BOARD_SIZE; i++)
      FUZZ_CHECK(board.board[BOARD_SIZE][i] == CELL_EMPTY && board.board[i][BOARD_SIZE] == CELL_EMPTY);
  }
  return 0;
}
