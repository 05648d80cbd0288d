// The rules of the puzzle: cells, the board, steps with their animation, undo and the goal and
// stuck checks. Nothing here knows about drawing, sound or the media layer.
#pragma once
#include <string>

enum {
  CELL_EMPTY = 0,
  CELL_RIGHT = 10, CELL_UP = 11, CELL_LEFT = 12, CELL_DOWN = 13,
  CELL_START = 14, CELL_GOAL = 15,
  CELL_TELEPORT_FIRST = 16, CELL_TELEPORT_LAST = 21
};
enum { DIR_NONE = 0, DIR_RIGHT = 1, DIR_LEFT = 2, DIR_DOWN = 3, DIR_UP = 4 };

inline bool is_arrow(int code) { return code >= CELL_RIGHT && code <= CELL_DOWN; }

// The arrow cell that may be entered or left going in direction dir.
inline int arrow_of(int dir) {
  switch (dir) {
  case DIR_RIGHT: return CELL_RIGHT;
  case DIR_LEFT: return CELL_LEFT;
  case DIR_DOWN: return CELL_DOWN;
  case DIR_UP: return CELL_UP;
  }
  return -1;
}

const int LEVEL_COUNT = 80;
const int BOARD_SIZE = 10;
const int UNDO_CAPACITY = 501;

// Every level of the set, indexed [level - 1][column][row].
struct level_store {
  int cells[LEVEL_COUNT][BOARD_SIZE][BOARD_SIZE];
  int count; // levels the file holds whole (0 .. LEVEL_COUNT)
};

// The last level that can be played: the set ends after it. A set without one whole level is
// left as the design has it, 80 empty levels.
int last_level(const level_store& store);

// What a finished step sets off outside the rules: the step sound and the particle burst.
struct rules_events {
  virtual ~rules_events() = default;
  virtual void step_sound() {}
  // x, y: the left cell's pixel offset from the board origin.
  virtual void burst(int x, int y) {}
};

struct undo_entry {
  int code, x, y;        // the cell left, as it was before the step
  int marker_x, marker_y;
  int entered_code;      // teleport destroyed on arrival (0 if none) and where it stood
  int entered_x, entered_y;
};

// The board being played and the step in progress.
struct board_state {
  int board[BOARD_SIZE + 1][BOARD_SIZE + 1] = {}; // [column][row]; column 10 and row 10 stay empty
  float marker_x = 0, marker_y = 0;   // the marker's top-left pixel
  int move_dir = DIR_NONE;
  int move_frames_left = 0;
  float marker_frame = 0;
  int stuck = 0;
  int level_done = 0;
  int cells_left = 0;
  undo_entry undo[UNDO_CAPACITY] = {};
  int undo_count = 0;

  // Geometry and timing the rules depend on.
  int fps = 20;
  int scale = 1;
  int origin_x = 0, origin_y = 0;
  rules_events* events = nullptr;

  int cell_size() const { return 24 * scale; }
};

// Reads level.txt (8000 raw cell-code bytes). Returns false when the file cannot be opened (or is
// not a regular file: a reason is then appended to *warnings); warnings about short files or
// unknown codes are appended to *warnings.
bool read_level_set(const std::string& path, level_store& store, std::string* warnings);
void load_level(board_state& b, const level_store& store, int level);
int count_cells(board_state& b);
void cell_of_marker(const board_state& b, int& x, int& y);
void cell_pixel(const board_state& b, int x, int y, float& px, float& py);
int check_step(board_state& b, int x, int y, int dir, int record);
void start_step(board_state& b, int dir);
void advance_step(board_state& b);
void finish_step(board_state& b);
void jump_to_partner(board_state& b, int code);
void check_stuck(board_state& b);
void undo_step(board_state& b);
// Clears the step state and flags for a fresh level start.
void reset_level_state(board_state& b);

// Change of column (dx) and row (dy) for a direction; 0, 0 for DIR_NONE and unknown codes.
void dir_delta(int dir, int& dx, int& dy);
// The other teleport of a pair (16 <-> 19, 17 <-> 20, 18 <-> 21); any other code is its own.
int teleport_partner(int code);
