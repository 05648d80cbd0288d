// leveltool: checks every level of a level.txt (cells, size, a solution, the set's goals on the
// exact figures), solves or analyses one level, or shows one as text.
#include "set_goals.h"
#include "game/rules/level_analysis.h"
#include "game/rules/level_text.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// One byte per cell for every level.
const int FILE_BYTES = LEVEL_COUNT * BOARD_SIZE * BOARD_SIZE;

struct raw_levels {
  int cells[LEVEL_COUNT][BOARD_SIZE][BOARD_SIZE] = {};
  // read asks for one byte more than FILE_BYTES, so a longer file shows a size of FILE_BYTES + 1.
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
  // The extra byte lets a file that is too long be told apart from one of the right size.
  std::vector<unsigned char> bytes(FILE_BYTES + 1);
  out.size = static_cast<long>(std::fread(bytes.data(), 1, bytes.size(), f));
  std::fclose(f);
  // Bytes the file lacks leave their cells at 0.
  for (long i = 0; i < out.size && i < FILE_BYTES; i++) {
    // Each level takes 100 bytes: byte 123 is level 1, row 2, column 3, stored at cells[1][3][2].
    int level = static_cast<int>(i / 100), row = static_cast<int>(i % 100 / 10), column = static_cast<int>(i % 10);
    out.cells[level][column][row] = bytes[i];
  }
  return true;
}

int level_arg(const char* text) {
  char* end = nullptr;
  long n = std::strtol(text, &end, 10);
  // The whole text must be a number from 1 to LEVEL_COUNT; "3x" stops at x and is refused, and 0
  // means refused after the message.
  if (!end || *end || n < 1 || n > LEVEL_COUNT) {
    std::fprintf(stderr, "leveltool: level must be 1..%d, not %s\n", LEVEL_COUNT, text);
    return 0;
  }
  return static_cast<int>(n);
}

int usage() {
  std::fprintf(stderr,
               "usage: leveltool check FILE [--quick]   check every level and the set's goals, print the tables\n"
               "       leveltool solve FILE N           print a solution of level N (R L D U)\n"
               "       leveltool analyse FILE [N]       print the exact figures of level N (or all)\n"
               "       leveltool stuck FILE N           print the shortest play that leaves the marker stuck\n"
               "       leveltool show FILE N            print level N as text\n");
  // Exit code 2 signals wrong use.
  return 2;
}

std::string percent(double share) {
  char text[16];
  // A share of 0.456 prints as "46 %".
  std::snprintf(text, sizeof text, "%.0f %%", 100 * share);
  return text;
}

// The figures of one level as table cells; a figure that a cap or budget left open is marked.
std::string figure_cells(const level_analysis& a) {
  char line[320];
  // "-" when survival is negative; a "+" after a figure marks it as open: survival not exact, or
  // solutions capped.
  std::string survival = "-";
  if (a.survival >= 0) {
    char s[64];
    std::snprintf(s, sizeof s, "%d%s (%s)", a.survival, a.survival_exact ? "" : "+",
                  percent(static_cast<double>(a.survival) / a.moves).c_str());
    survival = s;
  }
  std::snprintf(line, sizeof line, "%d | %.0f%s | %s | %s | %s | %s | %.2f | %.2f",
                a.moves, a.solutions, a.capped ? "+" : "", percent(a.forced).c_str(),
                percent(a.decisive).c_str(), percent(a.free_moves).c_str(), survival.c_str(),
                a.difficulty, a.lookahead_difficulty);
  return line;
}

// A play of exactly `depth` more moves after which no move is open and the level is not won.
bool stuck_play(const fast_board& f, int depth, std::string& moves) {
  // Depth-first over every open move, each tried on its own board g; moves holds the play so far
  // and keeps it on success.
  int open = 0;
  for (int dir = DIR_RIGHT; dir <= DIR_UP; dir++) {
    int t = fast_target(f, dir);
    if (t < 0) continue;
    open++;
    // At depth 0, moves are only counted, not played.
    if (depth == 0) continue;
    fast_board g = f;
    fast_step(g, t);
    moves.push_back(dir_letter(dir));
    if (stuck_play(g, depth - 1, moves)) return true;
    // The move is taken back on failure, so moves is empty again when no play is found.
    moves.pop_back();
  }
  // True only when the depth is used up, no move is open and the level is not won.
  return depth == 0 && open == 0 && !fast_done(f);
}

int check(const raw_levels& raw, bool quick) {
  int failed = 0;
  // A wrong size is reported, but the levels are still checked.
  bool bad_size = raw.size != FILE_BYTES;
  if (bad_size) {
    if (raw.size > FILE_BYTES) std::printf("file has more than %d bytes\n", FILE_BYTES);
    else std::printf("file has %ld bytes, not %d\n", raw.size, FILE_BYTES);
  }
  check_options options;
  options.figures = !quick;
  options.analysis.board_budget = 20000000;
  options.analysis.survival_budget = 20000000;
  std::printf("| Level | Cells | Arrows | Pairs | Top | Moves | Solutions | Forced | Decisive | Free | "
              "Lost after | Difficulty | Careful | Result |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  auto began = std::chrono::steady_clock::now();
  std::vector<set_level> set(LEVEL_COUNT);
  for (int level = 1; level <= LEVEL_COUNT; level++) {
    set_level& l = set[level - 1];
    l.number = level;
    std::memcpy(l.cells, raw.cells[level - 1], sizeof l.cells);
    l.report = check_level(l.cells, options);
    const level_report& r = l.report;
    std::string result = "ok";
    if (!r.problems.empty()) {
      failed++;
      result.clear();
      // Problems are joined with "; " in the Result column.
      for (const std::string& p : r.problems) result += (result.empty() ? "" : "; ") + p;
    }
    // Quick or failing rows show the solution's length as Moves and leave the other seven figure
    // columns empty, keeping the table's shape.
    std::string figures = quick || !r.problems.empty()
                              ? std::to_string(r.solution.size()) + " | | | | | | | "
                              : figure_cells(r.figures);
    std::printf("| %d | %d | %d | %d | %d | %s | %s |\n", level, r.cells, r.arrows, r.pairs, r.max_count,
                figures.c_str(), result.c_str());
    // Flushed for each row, so the table grows as each level finishes.
    std::fflush(stdout);
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::printf("\n%d of %d levels fail; %.2f s\n\n", failed, LEVEL_COUNT, seconds);
  int unmet = 0;
  // The set's goals are reported only with full figures, every level passing and the right file
  // size.
  if (!quick && !failed && !bad_size) unmet = report_goals(set);
  // Exit 1 on a failed level, a wrong size or an unmet goal.
  return failed || bad_size || unmet ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  std::string command = argv[1];
  // raw_levels holds every level's cells and lives on the heap.
  auto set = std::make_unique<raw_levels>();
  if (command == "check") {
    // --quick counts only as the third argument.
    bool quick = argc > 3 && std::strcmp(argv[3], "--quick") == 0;
    if (!read_raw(argv[2], *set)) return 1;
    return check(*set, quick);
  }
  if (command == "analyse" && (argc == 3 || argc == 4)) {
    // With no level argument, every level is analysed; a refused level number exits 1.
    int level = argc == 4 ? level_arg(argv[3]) : 0;
    if ((argc == 4 && !level) || !read_raw(argv[2], *set)) return 1;
    for (int n = level ? level : 1; n <= (level ? level : LEVEL_COUNT); n++) {
      fast_board start;
      // Levels that fast_from_level refuses are skipped without a message.
      if (!fast_from_level(start, set->cells[n - 1])) continue;
      auto t0 = std::chrono::steady_clock::now();
      level_analysis a = analyse_level(start);
      double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      std::printf("level %d moves %d solutions %.0f%s forced %.2f decisive %.2f free %.2f survival %d%s "
                  "first chance %d difficulty %.2f careful %.2f decisions %.1f boards %lld %.2f s\n",
                  n, a.moves, a.solutions, a.capped ? "+" : "", a.forced, a.decisive, a.free_moves,
                  a.survival, a.survival_exact ? "" : "+", a.first_chance, a.difficulty,
                  a.lookahead_difficulty, a.decisions, a.boards, s);
    }
    return 0;
  }
  if (command == "stuck" && argc == 4) {
    int level = level_arg(argv[3]);
    if (!level || !read_raw(argv[2], *set)) return 1;
    fast_board start;
    if (!fast_from_level(start, set->cells[level - 1])) return 1;
    std::string moves;
    // The depth rises one at a time, so the first play found is a shortest one.
    for (int depth = 1; depth <= MAX_LEVEL_STEPS; depth++)
      if (stuck_play(start, depth, moves)) {
        std::printf("%s\n", moves.c_str());
        return 0;
      }
    std::fprintf(stderr, "level %d never leaves the marker stuck\n", level);
    return 1;
  }
  if ((command == "solve" || command == "show") && argc == 4) {
    int level = level_arg(argv[3]);
    if (!level || !read_raw(argv[2], *set)) return 1;
    const auto& cells = set->cells[level - 1];
    // show prints the rows before any board is built, so it needs no start.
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
    // Both unsolvable and unknown exit 1.
    std::printf("%s\n", r.outcome == SOLVE_UNSOLVABLE ? "unsolvable" : "unknown");
    std::fprintf(stderr, "%lld boards looked at\n", r.nodes);
    return 1;
  }
  return usage();
}
