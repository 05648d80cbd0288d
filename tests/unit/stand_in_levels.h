// A level set for tests that play on the shipped media before the real level set is shipped:
// in each of the 80 levels a path of count cells leads from the start to the goal, and a dead end
// below the start leads to the "bad" screen. Used only when media/ has no level.txt.
#pragma once
#include <string>

namespace kelvaro_test {

inline std::string stand_in_levels() {
  std::string set(8000, '\0');
  for (int level = 0; level < 80; level++) {
    char* cells = &set[level * 100]; // row by row, 10 cells a row
    const int length = 4 + level % 12;
    int x = 0, y = 0, dx = 1;
    for (int i = 0; i < length; i++) {
      cells[y * 10 + x] = static_cast<char>(i == 0 ? 14 : (i % 3 ? 1 : 2));
      if (x + dx >= 0 && x + dx <= 9) {
        x += dx;
      } else {
        y++;
        dx = -dx;
      }
    }
    cells[y * 10 + x] = 15; // the goal where the path ends
    cells[10] = 1;          // column 0, row 1: a dead end
  }
  return set;
}

} // namespace kelvaro_test
