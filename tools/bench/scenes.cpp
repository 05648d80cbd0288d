// The benchmark's scenes: the menu's opening, options, how to play, credits, the ending, a level's
// title zoom, backdrop zoom and board cross-fade, and the game frame with a walking marker and
// five live particle bursts; the frames of hints asked on boards of the shipped levels; then every
// other frame a player meets, entered by the keys a player presses: the level starts (new game,
// continue, retry), the title, the first game frame, the questions, the "bad" screen, levels won
// within a world and into the next, the screen changes between the menu and its screens, and the
// full-screen re-open. Every repeat runs the same frames.
#include <SDL/SDL.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "bench.h"
#include "core/globals.h"
#include "core/input.h"
#include "game/game_state.h"
#include "game/hint_play.h"
#include "game/particles.h"
#include "game/picture_set.h"
#include "game/rules/hint.h"
#include "game/play.h"
#include "gfx/display.h"
#include "gfx/fade.h"
#include "screens/screens.h"

namespace bench {

using kelvaro_test::game_driver;

namespace {
const unsigned scene_seed = 7; // rand() decides the particles and the level's music

// The benchmark's levels, which pass through every way a level ends:
const int full_level = 1;  // a full board of count-9 cells, the most a level draws: the start in
                           // the top-left corner, the goal in the far one, out of reach while the
                           // marker walks to and fro along the top row
const int stuck_level = 2; // one step right onto a count-1 cell, and no step is left
// every other level: one step right onto the goal wins it

std::string level_bytes() {
  std::string all;
  for (int level = 1; level <= LEVEL_COUNT; level++) {
    std::string one(100, '\0');
    one[0] = CELL_START; // the top-left corner; byte 1 is the cell to its right
    if (level == full_level) {
      one.assign(100, '\x09');
      one[0] = CELL_START;
      one[99] = CELL_GOAL;
    } else if (level == stuck_level) {
      one[1] = 1;
      one[99] = CELL_GOAL;
    } else {
      one[1] = CELL_GOAL;
    }
    all += one;
  }
  return all;
}

// Each scene's frames are numbered from 0 in every repeat, wherever in the run they fall.
std::map<std::string, int> next_index;

bool at_rest_in_menu() { return state == "intro" && phase == "faza5"; }

// Back to the menu at rest, as leaving any screen does, unmeasured.
void back_to_menu(game_driver& d) {
  if (!at_rest_in_menu()) enter_menu();
  d.run_until(at_rest_in_menu, 200);
}

// Runs frames of one scene while more() holds, at most max_frames.
void measured(game_driver& d, frame_probe& probe, const char* scene) {
  probe.frame(d, scene, next_index[scene]++);
}

template <class More> void measure(game_driver& d, frame_probe& probe, const char* scene, More more,
                                   int max_frames) {
  for (int i = 0; i < max_frames && d.running() && more(); i++) measured(d, probe, scene);
}

void scene_menu(game_driver& d, frame_probe& probe) {
  enter_menu();
  // The opening (white slide, title slide, blinds) and a few frames of the menu at rest.
  int rest = 0;
  measure(d, probe, "menu", [&] { return !(at_rest_in_menu() && rest++ >= 8); }, 60);
}

void scene_options(game_driver& d, frame_probe& probe) {
  enter_options();
  int rest = 0;
  measure(d, probe, "options", [&] { return !(phase == "faza4" && rest++ >= 8); }, 60);
  back_to_menu(d);
}

void scene_howtoplay(game_driver& d, frame_probe& probe) {
  enter_howtoplay();
  // Each page is turned after it has stood for a few frames; the last press leaves for the menu.
  int standing = 0;
  int i = 0;
  for (; i < 120 && state == "howtoplay"; i++) {
    const bool page = phase == "faza4" || phase == "faza7" || phase == "faza10";
    standing = page ? standing + 1 : 0;
    if (standing == 6) d.key_press(SDLK_SPACE);
    measured(d, probe, "howtoplay");
  }
  back_to_menu(d);
}

void scene_credits(game_driver& d, frame_probe& probe) {
  enter_credits();
  int rest = 0;
  measure(d, probe, "credits", [&] { return !(phase == "faza4" && rest++ >= 8); }, 60);
  back_to_menu(d);
}

void scene_ending(game_driver& d, frame_probe& probe) {
  const int level = current_level;
  current_level = 80;
  enter_ending();
  // The two holds wait 91 frames for nothing but a press; they are cut short after a few.
  for (int i = 0; i < 300 && state == "koniecgry"; i++) {
    if ((phase == "faza6" || phase == "faza9") && wait_frames == 4) d.key_press(SDLK_SPACE);
    measured(d, probe, "ending");
  }
  current_level = level;
  back_to_menu(d);
}

// The marker's next cell: where it is, or where the running step takes it.
int marker_target_x() {
  const float cell = static_cast<float>(game.cell_size());
  float x = game.marker_x - static_cast<float>(game.origin_x);
  if (game.move_dir == DIR_RIGHT || game.move_dir == DIR_LEFT) {
    const float per_frame = cell / 8.0f; // a step is eight frames at 20 frames per second
    x += (game.move_dir == DIR_RIGHT ? 1.0f : -1.0f) * per_frame * static_cast<float>(game.move_frames_left);
  }
  return static_cast<int>(x / cell + 0.5f);
}

int live_bursts() {
  int n = 0;
  for (int t : burst_timer)
    if (t > 0) n++;
  return n;
}

// Walks the marker along the top row and back, turning the keys round while the step towards
// an end of the row is still running, so that a step follows the last one without a pause.
struct walker {
  int held = SDLK_RIGHT;
  void begin(game_driver& d) { d.key_down(held); }
  void steer(game_driver& d) {
    if (game.move_dir == DIR_NONE) return;
    const int target = marker_target_x();
    int want = held;
    if (game.move_dir == DIR_RIGHT && target >= 9) want = SDLK_LEFT;
    if (game.move_dir == DIR_LEFT && target <= 1) want = SDLK_RIGHT;
    if (want == held) return;
    d.key_up(held);
    d.key_down(want);
    held = want;
  }
  void end(game_driver& d) {
    d.key_up(held);
    pass(d, 2);
  }
};

// A level's opening after the frame that started it: the title zooms in, stands until a key cuts
// it short after a few frames, the backdrop zooms in, the board fades in, and the first game frame.
void level_opening(game_driver& d, frame_probe& probe, bool first_game_frame = true) {
  // While a new group's pictures are decoded over the zoom's frames, those frames are a scene of
  // their own: the zoom's own steps are measured apart from them.
  for (int i = 0; i < 40 && phase == "faza1"; i++)
    measured(d, probe, picture_set_pending() ? "title zoom, decoding" : "title zoom");
  int standing = 0;
  measure(d, probe, "title", [&] {
    if (phase == "faza2" && ++standing == 4) d.key_press(SDLK_SPACE);
    return phase == "faza2";
  }, 100);
  measure(d, probe, "backdrop zoom", [] { return phase == "faza3" || phase == "faza4"; }, 40);
  measure(d, probe, "board fade", [] { return phase == "faza5"; }, 40);
  if (first_game_frame && state == "gra" && phase == "faza6") measured(d, probe, "first game frame");
}

void scene_level(game_driver& d, frame_probe& probe) {
  current_level = 1;
  start_level(); // pictures and music are loaded here, before the measured frames
  level_opening(d, probe, false);
  walker w;
  w.begin(d);
  w.steer(d);
  measured(d, probe, "first game frame"); // the marker sets off in it
  // Until the fifth burst is in the air, then the measured game frames.
  for (int i = 1; i < 80 && live_bursts() < 5; i++) {
    w.steer(d);
    pass(d);
  }
  for (int i = 0; i < 160 && phase == "faza6"; i++) {
    w.steer(d);
    measured(d, probe, "game");
  }
  w.end(d);
  enter_menu(); // as save-and-quit does
  back_to_menu(d);
}

// Takes a step on the game's board through the rules, as the play screen does (unmeasured).
bool rules_step(int dir) {
  int x, y, dx, dy;
  cell_of_marker(game, x, y);
  dir_delta(dir, dx, dy);
  if (check_step(game, x + dx, y + dy, dir, 1) != 1) return false;
  start_step(game, dir);
  while (game.move_dir != DIR_NONE) advance_step(game);
  return true;
}

std::vector<int> open_dirs() {
  std::vector<int> open;
  fast_board f;
  if (!fast_from_board(f, game)) return open;
  for (int dir = DIR_RIGHT; dir <= DIR_UP; dir++)
    if (fast_target(f, dir) >= 0) open.push_back(dir);
  return open;
}

// Brings the board of the level in play to a board to ask about: halfway along the solver's
// solution, or (lost) a random play's board two steps after its first wrong turn.
void reach_board(bool lost, std::mt19937& rng) {
  fast_board f;
  if (!fast_from_board(f, game)) return;
  if (!lost) {
    const std::string moves = solve(f).moves;
    for (size_t i = 0; i < moves.size() / 2; i++) rules_step(letter_dir(moves[i]));
    return;
  }
  int after = -1;
  for (int step = 0; step < 300 && after < 2; step++) {
    std::vector<int> open = open_dirs();
    if (open.empty()) return;
    // A step that leaves the marker stuck would end the level: take another one.
    std::vector<int> go_on;
    for (int dir : open) {
      fast_board g = f;
      fast_step(g, fast_target(f, dir));
      for (int e = DIR_RIGHT; e <= DIR_UP; e++)
        if (fast_target(g, e) >= 0) {
          go_on.push_back(dir);
          break;
        }
    }
    if (go_on.empty()) return;
    rules_step(go_on[rng() % go_on.size()]);
    fast_from_board(f, game);
    if (after < 0 && solve(f).outcome == SOLVE_UNSOLVABLE) after = 0;
    else if (after >= 0) after++;
  }
}

// Hints on boards of the shipped levels (the benchmark's own row of counts has nothing to
// hint): from the frame of the press until the answer shows, then the arrow's second of
// blinking or the message. The lost boards of the last levels need several frames' slices.
void scene_hint(game_driver& d, frame_probe& probe) {
  auto shipped = std::make_unique<level_store>();
  if (!read_level_set(std::string(KELVARO_SOURCE_DIR) + "/media/level.txt", *shipped, nullptr)) return;
  auto kept = std::make_unique<level_store>(levels);
  levels = *shipped;
  std::mt19937 rng(scene_seed);
  int index = 0;
  for (int level : {20, 40, 60, 70, 75, 79, 80}) {
    for (bool lost : {false, true}) {
      current_level = level;
      start_level();
      pass(d, 3);
      d.key_press(SDLK_SPACE);
      d.run_until([] { return phase == "faza6"; }, 400);
      reach_board(lost, rng);
      pass(d, 30); // the last step's bursts die down
      d.key_press(SDLK_h);
      int after = 0;
      for (int i = 0; i < 60 && phase == "faza6" && after < fps; i++) {
        probe.frame(d, "hint", index++);
        if (i > 0 && !hint_working()) after++;
      }
    }
  }
  levels = *kept;
  enter_menu();
  back_to_menu(d);
}

// ---- The frames the scenes above leave out, reached by the keys a player presses ----

// A key pressed and let go, with the frames the input's hold needs before the next key acts
// (unmeasured: menus at rest).
void press(game_driver& d, int sym, int frames_after = 12) {
  d.key_press(sym);
  pass(d, frames_after);
}

// The menu at rest, its highlight moved down to item `item` (0: New game).
void menu_item(game_driver& d, int item) {
  back_to_menu(d);
  for (int i = 0; i < item; i++) press(d, SDLK_DOWN);
}

// A key whose frame is measured as `scene`.
void measured_press(game_driver& d, frame_probe& probe, int sym, const char* scene, int hold_frames = 1) {
  d.key_press(sym, hold_frames);
  measured(d, probe, scene);
}

// Steps right and measures the step's last frame, in which the level is won or lost, as `scene`.
void step_right_to_the_end(game_driver& d, frame_probe& probe, const char* scene) {
  d.key_press(SDLK_RIGHT);
  pass(d);
  for (int i = 0; i < 20 && game.move_dir != DIR_NONE && game.move_frames_left > 1; i++) pass(d);
  measured(d, probe, scene);
}

// Save and quit: START opens the question and, still held, answers YES; the menu opens unmeasured.
void save_and_quit(game_driver& d, frame_probe& probe) {
  d.key_press(SDLK_RETURN, 3);
  measured(d, probe, "questions");
  measured(d, probe, "questions");
  back_to_menu(d);
}

// Continue from the menu into `level`.
void continue_into(game_driver& d, frame_probe& probe, int level) {
  current_level = level;
  menu_item(d, 1);
  measured_press(d, probe, SDLK_RETURN, "level start");
  level_opening(d, probe);
}

void scene_screen_changes(game_driver& d, frame_probe& probe) {
  // Options, chosen in the menu and left by "Exit" (written and applied).
  menu_item(d, 3);
  measured_press(d, probe, SDLK_RETURN, "screen change");
  d.run_until([] { return phase == "faza4"; }, 100);
  for (int i = 0; i < 3; i++) press(d, SDLK_DOWN);
  measured_press(d, probe, SDLK_RETURN, "screen change");
  // How to play, its three pages turned, the last key back to the menu.
  menu_item(d, 2);
  measured_press(d, probe, SDLK_RETURN, "screen change");
  for (int page = 0; page < 3 && state == "howtoplay"; page++) {
    d.run_until([] { return phase == "faza4" || phase == "faza7" || phase == "faza10"; }, 100);
    if (page < 2) press(d, SDLK_SPACE, 1);
  }
  measured_press(d, probe, SDLK_SPACE, "screen change");
  // Credits, and a key back to the menu.
  menu_item(d, 4);
  measured_press(d, probe, SDLK_RETURN, "screen change");
  d.run_until([] { return phase == "faza4"; }, 100);
  measured_press(d, probe, SDLK_SPACE, "screen change");
  back_to_menu(d);
}

void scene_level_starts(game_driver& d, frame_probe& probe) {
  // New game from the menu, with no saved game to lose.
  current_level = 1;
  menu_item(d, 0);
  measured_press(d, probe, SDLK_RETURN, "level start");
  level_opening(d, probe);
  // The restart question: opened, answered NO, opened again and answered YES.
  measured_press(d, probe, SDLK_r, "questions");
  for (int i = 0; i < 3; i++) measured(d, probe, "questions");
  measured_press(d, probe, SDLK_RIGHT, "questions");
  for (int i = 0; i < 11; i++) measured(d, probe, "questions");
  measured_press(d, probe, SDLK_RETURN, "questions");
  pass(d, 2);
  measured_press(d, probe, SDLK_r, "questions");
  measured(d, probe, "questions"); // (the input reads one event a frame: r's release)
  measured_press(d, probe, SDLK_RETURN, "level start");
  level_opening(d, probe);
  save_and_quit(d, probe);

  // Continue into a level that ends stuck: the "bad" screen, and a key to try again.
  continue_into(d, probe, stuck_level);
  step_right_to_the_end(d, probe, "bad");
  measure(d, probe, "bad", [] { return state == "bad" && phase == "faza1"; }, 20);
  for (int i = 0; i < 3; i++) measured(d, probe, "bad");
  measured_press(d, probe, SDLK_SPACE, "level start");
  level_opening(d, probe);
  save_and_quit(d, probe);

  // Levels won: within a world, into the next world, and the last level into the ending.
  for (int level : {3, 10, LEVEL_COUNT}) {
    continue_into(d, probe, level);
    step_right_to_the_end(d, probe, "level won");
    if (state == "gra") {
      level_opening(d, probe);
      save_and_quit(d, probe);
    }
  }
  back_to_menu(d);

  // New game over a saved game: the question, YES, and level 1 again.
  menu_item(d, 0);
  measured_press(d, probe, SDLK_RETURN, "questions");
  measure(d, probe, "questions", [] {
    return phase != "areyou_faza2" || screen_fade.finished != 1 || input.hold > 0;
  }, 30);
  measured_press(d, probe, SDLK_RETURN, "level start");
  level_opening(d, probe);
  save_and_quit(d, probe);
}

// Where the options offer full screen (the 600-high layout): switched and applied by "Exit",
// which re-opens the display and loads every picture again, then the menu's opening.
void scene_full_screen(game_driver& d, frame_probe& probe) {
  if (screen_height() != 600) return;
  menu_item(d, 3);
  press(d, SDLK_RETURN);
  d.run_until([] { return phase == "faza4"; }, 100);
  press(d, SDLK_DOWN);
  press(d, SDLK_DOWN);
  press(d, SDLK_RETURN); // full screen: YES
  press(d, SDLK_DOWN);
  measured_press(d, probe, SDLK_RETURN, "full-screen re-open");
  measure(d, probe, "full-screen re-open", [] { return !at_rest_in_menu(); }, 40);
}
} // namespace

void prepare_folder(const kelvaro_test::game_folder& folder) {
  folder.write("opt.tll", "5 8 0 0 1");
  folder.write("level.txt", level_bytes());
}

void go_to_menu_at_rest(game_driver& d) { back_to_menu(d); }

void go_to_level_at_rest(game_driver& d) {
  current_level = full_level;
  menu_item(d, 1);
  press(d, SDLK_RETURN, 1);
  d.run_until([] { return phase == "faza2"; }, 100);
  d.key_press(SDLK_SPACE);
  d.run_until([] { return phase == "faza6"; }, 100);
  pass(d, 5);
}

const std::vector<std::string>& scene_names() {
  static const std::vector<std::string> names = {
      "menu",        "options",    "howtoplay", "credits",          "ending",        "level start",
      "title zoom",  "title zoom, decoding", "title", "backdrop zoom", "board fade", "first game frame", "game",
      "hint",        "questions",   "bad",        "level won", "screen change",    "full-screen re-open"};
  return names;
}

void run_scenes(game_driver& d, frame_probe& probe, int floor_samples, bool last_run) {
  // The full-screen re-open comes last, and only in the last run: the display it leaves is the
  // one the re-open opened, on which every other scene would cost what it does there.
  void (*const scenes[])(game_driver&, frame_probe&) = {
      scene_menu,   scene_options, scene_howtoplay,      scene_credits,     scene_ending,
      scene_level,  scene_hint,    scene_screen_changes, scene_level_starts, scene_full_screen};
  next_index.clear();
  back_to_menu(d);
  for (auto scene : scenes) {
    if (scene == scene_full_screen && !last_run) continue;
    probe.floor(floor_samples);
    std::srand(scene_seed);
    scene(d, probe);
  }
}

} // namespace bench
