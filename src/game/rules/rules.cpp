// The puzzle's rule engine: reading the level set, loading a level, the step check, the animated
// step, teleports, the goal and stuck checks, and undo. Plain C++ only (no media layer).
#include "game/rules/rules.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const int LEVEL_BYTES = BOARD_SIZE * BOARD_SIZE;
const int FILE_BYTES = LEVEL_COUNT * LEVEL_BYTES;

// First and last walking frame of each direction's marker animation.
const float FIRST_FRAME[5] = {0.0f, 0.0f, 5.0f, 10.0f, 15.0f};
const float LAST_FRAME[5] = {0.0f, 4.0f, 9.0f, 14.0f, 19.0f};

bool valid_dir(int dir) { return dir >= DIR_RIGHT && dir <= DIR_UP; }

// Code of cell (x, y), CELL_EMPTY anywhere off the 11 x 11 array. The board's empty border covers
// column and row 10; this also keeps a marker pushed off the board from reading outside it.
int code_at(const board_state& b, int x, int y) {
  if (x < 0 || y < 0 || x > BOARD_SIZE || y > BOARD_SIZE) return CELL_EMPTY;
  return b.board[x][y];
}

bool on_board(int x, int y) { return x >= 0 && y >= 0 && x < BOARD_SIZE && y < BOARD_SIZE; }

// Pixels the marker moves per frame before scaling: 60 / fps on integers (3 at 20 fps). Never 0,
// so a frame rate above 60 (or an unset one) cannot stall a step or divide by zero.
int step_pixels(const board_state& b) {
  int px = b.fps > 0 ? 60 / b.fps : 60;
  return px > 0 ? px : 1;
}


void push_undo(board_state& b, const undo_entry& e) {
  // Mend: the history keeps the latest UNDO_CAPACITY steps; a step taken with the history full
  // drops the oldest entry instead of writing past the end.
  if (b.undo_count >= UNDO_CAPACITY) {
    std::memmove(&b.undo[0], &b.undo[1], sizeof(undo_entry) * (UNDO_CAPACITY - 1));
    b.undo_count = UNDO_CAPACITY - 1;
  }
  if (b.undo_count < 0) b.undo_count = 0;
  b.undo[b.undo_count++] = e;
}

std::string base_name(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

void dir_delta(int dir, int& dx, int& dy) {
  dx = dy = 0;
  switch (dir) {
  case DIR_RIGHT: dx = 1; break;
  case DIR_LEFT: dx = -1; break;
  case DIR_DOWN: dy = 1; break;
  case DIR_UP: dy = -1; break;
  }
}

int teleport_partner(int code) {
  if (code >= 16 && code <= 18) return code + 3;
  if (code >= 19 && code <= 21) return code - 3;
  return code;
}

int last_level(const level_store& store) {
  // Without one whole level (no file at all, say) the set is left as it was: every level empty.
  if (store.count < 1) return LEVEL_COUNT;
  return store.count < LEVEL_COUNT ? store.count : LEVEL_COUNT;
}

bool read_level_set(const std::string& path, level_store& store, std::string* warnings) {
  std::memset(&store, 0, sizeof store);
  const std::string name = base_name(path);
  char line[160];
  // Only a regular file is read, checked on the opened descriptor; O_NONBLOCK keeps a FIFO from
  // holding the game up. A missing file is the design's silent empty set.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat st;
  const bool regular = fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (!regular) {
    if (warnings && (fd >= 0 || (errno != ENOENT && errno != ENOTDIR))) {
      std::snprintf(line, sizeof line, "Couldn't read %s (%s): every level is empty\n", name.c_str(),
                    fd >= 0 ? "not a regular file" : std::strerror(errno));
      *warnings += line;
    }
    if (fd >= 0) ::close(fd);
    return false;
  }
  unsigned char bytes[FILE_BYTES + 1]; // one more, to notice a file that is too long
  size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = ::read(fd, bytes + got, sizeof bytes - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);

  // Byte order in the file: level, then row, then column; no separators, 10 and 13 are cells.
  int read_bytes = got > static_cast<size_t>(FILE_BYTES) ? FILE_BYTES : static_cast<int>(got);
  // Mend: a short file's set ends after its last whole level, instead of leading the player
  // onto empty levels with no way on.
  store.count = read_bytes / LEVEL_BYTES;
  for (int level = 0; level < LEVEL_COUNT; level++) {
    bool unknown = false;
    for (int i = 0; i < LEVEL_BYTES; i++) {
      int at = level * LEVEL_BYTES + i;
      if (at >= read_bytes) break;
      int code = bytes[at];
      // Choice: a code beyond the last teleport is no cell of the game; it reads as a hole.
      if (code > CELL_TELEPORT_LAST) {
        code = CELL_EMPTY;
        unknown = true;
      }
      store.cells[level][i % BOARD_SIZE][i / BOARD_SIZE] = code;
    }
    if (unknown && warnings) {
      std::snprintf(line, sizeof line, "%s: level %d has cell codes above %d, read as empty\n",
                    name.c_str(), level + 1, CELL_TELEPORT_LAST);
      *warnings += line;
    }
  }
  if (read_bytes < FILE_BYTES && warnings) {
    if (store.count > 0)
      std::snprintf(line, sizeof line, "%s: only %d of %d bytes, the set ends after level %d\n",
                    name.c_str(), read_bytes, FILE_BYTES, store.count);
    else
      std::snprintf(line, sizeof line, "%s: only %d of %d bytes, not one whole level\n", name.c_str(),
                    read_bytes, FILE_BYTES);
    *warnings += line;
  }
  if (got > static_cast<size_t>(FILE_BYTES) && warnings) {
    std::snprintf(line, sizeof line, "%s: bytes after the %d of 80 levels ignored\n",
                  name.c_str(), FILE_BYTES);
    *warnings += line;
  }
  return true;
}

void load_level(board_state& b, const level_store& store, int level) {
  if (level < 1 || level > LEVEL_COUNT) return;
  for (int x = 0; x < BOARD_SIZE; x++)
    for (int y = 0; y < BOARD_SIZE; y++) {
      int code = store.cells[level - 1][x][y];
      b.board[x][y] = code;
      // With several starts the last one met, column by column, places the marker.
      if (code == CELL_START) cell_pixel(b, x, y, b.marker_x, b.marker_y);
    }
}

int count_cells(board_state& b) {
  int count = 0, last = CELL_EMPTY;
  for (int x = 0; x < BOARD_SIZE; x++)
    for (int y = 0; y < BOARD_SIZE; y++)
      if (b.board[x][y] > 0) {
        count++;
        last = b.board[x][y];
      }
  b.cells_left = count;
  if (count == 1 && last == CELL_GOAL) b.level_done = 1;
  return count;
}

void cell_of_marker(const board_state& b, int& x, int& y) {
  float size = static_cast<float>(b.cell_size());
  if (size <= 0) size = 24.0f;
  x = static_cast<int>((b.marker_x - b.origin_x) / size);
  y = static_cast<int>((b.marker_y - b.origin_y) / size);
}

void cell_pixel(const board_state& b, int x, int y, float& px, float& py) {
  px = static_cast<float>(b.origin_x + x * b.cell_size());
  py = static_cast<float>(b.origin_y + y * b.cell_size());
}

int check_step(board_state& b, int x, int y, int dir, int record) {
  if (x < 0 || y < 0) return 0;
  int dx, dy;
  dir_delta(dir, dx, dy);
  int sx = x - dx, sy = y - dy;
  int left = valid_dir(dir) ? code_at(b, sx, sy) : CELL_EMPTY;

  // An arrow is left only along itself.
  if (is_arrow(left) && left != arrow_of(dir)) return 0;

  int target = code_at(b, x, y);
  bool allowed;
  if (target <= CELL_EMPTY) allowed = false;
  else if (target <= 9) allowed = true;
  else if (is_arrow(target)) allowed = target == arrow_of(dir);
  else if (target == CELL_START) allowed = false;
  else if (target == CELL_GOAL) allowed = count_cells(b) <= 2;
  else allowed = true; // teleports (and any higher code)
  if (!allowed) return 0;

  if (record == 1) {
    undo_entry e = {};
    e.code = left;
    e.x = sx;
    e.y = sy;
    // Without a direction there is no cell left: its undo must not write a hole over (x, y).
    if (!valid_dir(dir)) e.x = e.y = -1;
    e.marker_x = static_cast<int>(b.marker_x);
    e.marker_y = static_cast<int>(b.marker_y);
    e.entered_code = CELL_EMPTY;
    push_undo(b, e);
  }
  return 1;
}

void start_step(board_state& b, int dir) {
  if (!valid_dir(dir)) return;
  b.marker_frame = FIRST_FRAME[dir];
  b.move_dir = dir;
  b.move_frames_left = 24 / step_pixels(b);
  advance_step(b);
}

void advance_step(board_state& b) {
  int dir = b.move_dir;
  if (!valid_dir(dir)) return;
  // The test comes before the addition, so the frame may pass the last one briefly.
  if (b.marker_frame > LAST_FRAME[dir]) b.marker_frame = FIRST_FRAME[dir];
  else b.marker_frame += 5.0f / static_cast<float>(b.fps > 0 ? b.fps : 20);

  b.move_frames_left--;
  int dx, dy;
  dir_delta(dir, dx, dy);
  int px = step_pixels(b) * b.scale;
  b.marker_x += static_cast<float>(dx * px);
  b.marker_y += static_cast<float>(dy * px);
  if (b.move_frames_left <= 0) finish_step(b);
}

void finish_step(board_state& b) {
  if (b.events) b.events->step_sound();
  int dir = b.move_dir;
  int mx, my;
  cell_of_marker(b, mx, my);
  int dx, dy;
  dir_delta(dir, dx, dy);
  int lx = mx - dx, ly = my - dy;
  if (on_board(lx, ly)) {
    int code = b.board[lx][ly];
    b.board[lx][ly] = (code >= 1 && code <= 9) ? code - 1 : CELL_EMPTY;
  }
  if (b.events) b.events->burst(lx * b.cell_size(), ly * b.cell_size());
  b.move_dir = DIR_NONE;

  int entered = code_at(b, mx, my);
  if (entered > CELL_GOAL && on_board(mx, my)) {
    b.board[mx][my] = CELL_EMPTY;
    // Mend: the step's undo entry also remembers the teleport destroyed on arrival, so that
    // undo puts the board back exactly. Only the entry of this very step (it left lx, ly).
    if (b.undo_count > 0 && b.undo_count <= UNDO_CAPACITY) {
      undo_entry& e = b.undo[b.undo_count - 1];
      if (e.x == lx && e.y == ly && e.entered_code == CELL_EMPTY) {
        e.entered_code = entered;
        e.entered_x = mx;
        e.entered_y = my;
      }
    }
    jump_to_partner(b, entered);
  }
  check_stuck(b);
}

void jump_to_partner(board_state& b, int code) {
  int partner = teleport_partner(code);
  for (int x = 0; x < BOARD_SIZE; x++)
    for (int y = 0; y <= BOARD_SIZE; y++)
      if (b.board[x][y] == partner) {
        cell_pixel(b, x, y, b.marker_x, b.marker_y);
        return;
      }
  // Mend: with the partner on no cell the marker stays where it arrived, on the board.
}

void check_stuck(board_state& b) {
  count_cells(b);
  int x, y;
  cell_of_marker(b, x, y);
  if (check_step(b, x + 1, y, DIR_RIGHT, 0)) return;
  if (check_step(b, x - 1, y, DIR_LEFT, 0)) return;
  if (check_step(b, x, y + 1, DIR_DOWN, 0)) return;
  if (check_step(b, x, y - 1, DIR_UP, 0)) return;
  b.stuck = 1;
}

void undo_step(board_state& b) {
  if (b.undo_count <= 0) return;
  if (b.undo_count > UNDO_CAPACITY) b.undo_count = UNDO_CAPACITY;
  const undo_entry& e = b.undo[--b.undo_count];
  b.marker_x = static_cast<float>(e.marker_x);
  b.marker_y = static_cast<float>(e.marker_y);
  if (on_board(e.x, e.y)) b.board[e.x][e.y] = e.code;
  // Mend: a step through a teleport also gets back the teleport it entered.
  if (e.entered_code != CELL_EMPTY && on_board(e.entered_x, e.entered_y))
    b.board[e.entered_x][e.entered_y] = e.entered_code;
}

void reset_level_state(board_state& b) {
  b.move_dir = DIR_NONE;
  b.move_frames_left = 0;
  b.marker_frame = 0.0f;
  b.level_done = 0;
  b.stuck = 0;
  b.undo_count = 0;
}
