// Level checks and figures: the cells a level must hold, its size, a solution replayed through
// the rules engine, and the exact figures the set is ranked by.
#include "game/rules/level_check.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// Formats one or two ints into a 160-byte buffer; longer text is cut short by snprintf, and a
// format naming only one value ignores the second.
std::string text(const char* format, int a, int b = 0) {
  char line[160];
  std::snprintf(line, sizeof line, format, a, b);
  return line;
}

} // namespace

bool replay_solution(const int cells[BOARD_SIZE][BOARD_SIZE], const std::string& moves,
                     std::string* why) {
  // The cells go into the store's first level slot, and level 1 is loaded from it and reset, so
  // the replay starts from the same board a player gets.
  auto store = std::make_unique<level_store>();
  for (int x = 0; x < BOARD_SIZE; x++)
    for (int y = 0; y < BOARD_SIZE; y++) store->cells[0][x][y] = cells[x][y];
  auto b = std::make_unique<board_state>();
  load_level(*b, *store, 1);
  reset_level_state(*b);
  for (size_t i = 0; i < moves.size(); i++) {
    int dir = letter_dir(moves[i]);
    int x, y, dx, dy;
    cell_of_marker(*b, x, y);
    dir_delta(dir, dx, dy);
    // Each letter is checked by the rules before its step starts: an unknown letter, a finished or
    // stuck board, or a refused step ends the replay, e.g. a refused third letter 'L' gives "step
    // 3 (L) is refused".
    if (dir == DIR_NONE || b->level_done || b->stuck || !check_step(*b, x + dx, y + dy, dir, 1)) {
      if (why) *why = text("step %d (%c) is refused", static_cast<int>(i) + 1, moves[i]);
      return false;
    }
    start_step(*b, dir);
    // A step runs frame by frame until no move is under way, at most 1000 frames, so the replay
    // always ends.
    for (int frame = 0; b->move_dir != DIR_NONE && frame < 1000; frame++) advance_step(*b);
  }
  if (!b->level_done) {
    if (why) *why = "the moves do not finish the level";
    return false;
  }
  return true;
}

level_report check_level(const int cells[BOARD_SIZE][BOARD_SIZE], const check_options& options) {
  level_report r;
  int starts = 0, goals = 0, teleports[CELL_TELEPORT_LAST + 1] = {};
  bool bad_code = false;
  for (int x = 0; x < BOARD_SIZE; x++)
    for (int y = 0; y < BOARD_SIZE; y++) {
      int c = cells[x][y];
      // Codes outside 0..CELL_TELEPORT_LAST are only flagged, never counted, so they cannot index
      // past the teleports array.
      if (c < 0 || c > CELL_TELEPORT_LAST) {
        bad_code = true;
        continue;
      }
      if (c > 0) r.cells++;
      // Steps are departures: a count cell adds its value, an arrow, the start or a teleport adds
      // one, the goal none; a 3 and an arrow give 4.
      if (c >= 1 && c <= 9) {
        r.counts++;
        r.steps += c;
        r.max_count = std::max(r.max_count, c);
      } else if (c >= CELL_RIGHT && c <= CELL_DOWN) {
        r.arrows++;
        r.steps++;
      } else if (c == CELL_START) {
        starts++;
        r.steps++;
      } else if (c == CELL_GOAL) {
        goals++;
      } else if (c >= CELL_TELEPORT_FIRST) {
        teleports[c]++;
        r.steps++;
      }
    }
  if (bad_code) r.problems.push_back("cell codes outside 0..21");
  if (starts != 1) r.problems.push_back(text("%d start cells", starts));
  if (goals != 1) r.problems.push_back(text("%d goal cells", goals));
  for (int c = CELL_TELEPORT_FIRST; c <= CELL_TELEPORT_LAST; c++) {
    if (teleports[c] > 1) r.problems.push_back(text("teleport %d on %d cells", c, teleports[c]));
    if (teleports[c] > 0 && teleports[teleport_partner(c)] == 0)
      r.problems.push_back(text("teleport %d without its partner %d", c, teleport_partner(c)));
    // A pair is counted from its lower code c (up to 18) when c and c + 3 each appear exactly
    // once.
    if (c <= 18 && teleports[c] == 1 && teleports[c + 3] == 1) r.pairs++;
  }
  if (r.steps > MAX_LEVEL_STEPS)
    r.problems.push_back(text("%d steps, more than %d", r.steps, MAX_LEVEL_STEPS));
  // Solving and figures run only on a level without a problem so far.
  if (!r.problems.empty() || starts != 1) return r;

  fast_board start;
  fast_from_level(start, cells);
  r.first_moves = 0;
  for (int dir = DIR_RIGHT; dir <= DIR_UP; dir++)
    if (fast_target(start, dir) >= 0) r.first_moves++;
  // No open first step is recorded, but the solver still runs and reports the outcome.
  if (r.first_moves == 0) r.problems.push_back("no first step from the start");

  solve_options so;
  so.node_limit = options.node_limit;
  solve_result s = solve(start, so);
  r.outcome = s.outcome;
  r.nodes = s.nodes;
  r.solution = s.moves;
  if (s.outcome == SOLVE_UNSOLVABLE) r.problems.push_back("no solution");
  if (s.outcome == SOLVE_UNKNOWN)
    r.problems.push_back(text("no answer within %d thousand boards", static_cast<int>(so.node_limit / 1000)));
  if (s.outcome != SOLVE_SOLVED) return r;
  std::string why;
  // The solver's moves are played through the rules engine, so any disagreement between the two
  // shows as a problem here.
  if (!replay_solution(cells, s.moves, &why)) r.problems.push_back("solution replay: " + why);
  if (!options.figures) return r;

  // Figures are worked out even when the replay failed; its problem stays in the report.
  r.figures = analyse_level(start, options.analysis);
  return r;
}
