// leveltool: checks every level of a level.txt (cells, size, a solution), solves one level, or
// shows one as text.
#include "game/rules/level_check.h"
#include "game/rules/level_text.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const int FILE_BYTES = LEVEL_COUNT * BOARD_SIZE * BOARD_SIZE;

struct raw_levels {
  int cells[LEVEL_COUNT][BOARD_SIZE][BOARD_SIZE] = {};
  long size = 0; // bytes in the file, up to FILE_BYTES + 1
};

// The file's bytes as they are: unlike the game's reader, codes above 21 are kept so that the
// check can name them.
bool read_raw(const char* path, raw_levels& out) {
  FILE* f = std::fopen(path, "rb");
  if (!f) {
    std::fprintf(stderr, "leveltool: cannot open %s\n", path);
    return false;
  }
  std::vector<unsigned char> bytes(FILE_BYTES + 1);
  out.size = static_cast<long>(std::fread(bytes.data(), 1, bytes.size(), f));
  std::fclose(f);
  for (long i = 0; i < out.size && i < FILE_BYTES; i++) {
    int level = static_cast<int>(i / 100), row = static_cast<int>(i % 100 / 10), column = static_cast<int>(i % 10);
    out.cells[level][column][row] = bytes[i];
  }
  return true;
}

int level_arg(const char* text) {
  char* end = nullptr;
  long n = std::strtol(text, &end, 10);
  if (!end || *end || n < 1 || n > LEVEL_COUNT) {
    std::fprintf(stderr, "leveltool: level must be 1..%d, not %s\n", LEVEL_COUNT, text);
    return 0;
  }
  return static_cast<int>(n);
}

int usage() {
  std::fprintf(stderr,
               "usage: leveltool check FILE [--quick]   check every level, print the table\n"
               "       leveltool solve FILE N           print a solution of level N (R L D U)\n"
               "       leveltool show FILE N            print level N as text\n");
  return 2;
}

int check(const raw_levels& set, bool quick) {
  int failed = 0;
  if (set.size != FILE_BYTES) {
    if (set.size > FILE_BYTES) std::printf("file has more than %d bytes\n", FILE_BYTES);
    else std::printf("file has %ld bytes, not %d\n", set.size, FILE_BYTES);
    failed++;
  }
  check_options options;
  options.figures = !quick;
  std::printf("| Level | Cells | Steps | Count | Arrow | Pairs | Max | Moves | Choices | Traps | First | Nodes | Difficulty | Result |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  auto began = std::chrono::steady_clock::now();
  for (int level = 1; level <= LEVEL_COUNT; level++) {
    level_report r = check_level(set.cells[level - 1], options);
    std::string result = "ok";
    if (!r.problems.empty()) {
      failed++;
      result.clear();
      for (const std::string& p : r.problems) result += (result.empty() ? "" : "; ") + p;
    }
    std::printf("| %d | %d | %d | %d | %d | %d | %d | %d | %d | %d | %d/%d | %lld | %.1f | %s |\n", level,
                r.cells, r.steps, r.counts, r.arrows, r.pairs, r.max_count,
                static_cast<int>(r.solution.size()), r.choices, r.traps, r.first_traps,
                r.first_moves, r.nodes, r.difficulty, result.c_str());
    std::fflush(stdout);
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::printf("\n%d of %d levels fail; %.2f s\n", failed > LEVEL_COUNT ? LEVEL_COUNT : failed, LEVEL_COUNT, seconds);
  return failed ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  std::string command = argv[1];
  auto set = std::make_unique<raw_levels>();
  if (command == "check") {
    bool quick = argc > 3 && std::strcmp(argv[3], "--quick") == 0;
    if (!read_raw(argv[2], *set)) return 1;
    return check(*set, quick);
  }
  if ((command == "solve" || command == "show") && argc == 4) {
    int level = level_arg(argv[3]);
    if (!level || !read_raw(argv[2], *set)) return 1;
    const auto& cells = set->cells[level - 1];
    if (command == "show") {
      std::fputs(level_rows(cells).c_str(), stdout);
      return 0;
    }
    fast_board start;
    if (!fast_from_level(start, cells)) {
      std::fprintf(stderr, "level %d has no start\n", level);
      return 1;
    }
    solve_result r = solve(start);
    if (r.outcome == SOLVE_SOLVED) {
      std::printf("%s\n", r.moves.c_str());
      std::fprintf(stderr, "%zu moves, %lld boards looked at\n", r.moves.size(), r.nodes);
      return 0;
    }
    std::printf("%s\n", r.outcome == SOLVE_UNSOLVABLE ? "unsolvable" : "unknown");
    std::fprintf(stderr, "%lld boards looked at\n", r.nodes);
    return 1;
  }
  return usage();
}
