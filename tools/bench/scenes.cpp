// The benchmark's scenes: the menu's opening, options, how to play, credits, the ending, a level's
// title zoom, backdrop zoom and board cross-fade, the game frame with a walking marker and
// five live particle bursts, and the frames of hints asked on boards of the shipped levels. Every
// scene is entered the way the game enters it and runs the same frames in every repeat.
#include <SDL/SDL.h>

#include <cstdlib>
#include <memory>
#include <random>

#include "bench.h"
#include "core/globals.h"
#include "core/input.h"
#include "game/game_state.h"
#include "game/hint_play.h"
#include "game/particles.h"
#include "game/rules/hint.h"
#include "game/play.h"
#include "gfx/display.h"
#include "screens/screens.h"

namespace bench {

using kelvaro_test::game_driver;

namespace {
const unsigned scene_seed = 7; // rand() decides the particles and the level's music

// A full board of count-9 cells, the most a level draws: the start in the top-left corner, the
// goal in the far one, out of reach while the marker walks to and fro along the top row.
std::string level_bytes() {
  std::string one(100, '\x09');
  one[0] = 14; // start
  one[99] = 15; // goal
  std::string all;
  for (int i = 0; i < 80; i++) all += one;
  return all;
}

bool at_rest_in_menu() { return state == "intro" && phase == "faza5"; }

// Back to the menu at rest, as leaving any screen does, unmeasured.
void back_to_menu(game_driver& d) {
  if (!at_rest_in_menu()) enter_menu();
  d.run_until(at_rest_in_menu, 200);
}

// Runs frames of one scene while more() holds, at most max_frames.
template <class More> void measure(game_driver& d, frame_probe& probe, const char* scene, More more,
                                   int max_frames) {
  for (int i = 0; i < max_frames && d.running() && more(); i++) probe.frame(d, scene, i);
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
    probe.frame(d, "howtoplay", i);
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
    probe.frame(d, "ending", i);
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

void scene_level(game_driver& d, frame_probe& probe) {
  current_level = 1;
  start_level(); // pictures and music are loaded here, before the measured frames
  measure(d, probe, "title zoom", [] { return phase == "faza1"; }, 40);
  // The title stands until a press; the scenes go on after a few frames of it.
  pass(d, 3);
  d.key_press(SDLK_SPACE);
  d.run_until([] { return phase != "faza2"; }, 10);
  measure(d, probe, "backdrop zoom", [] { return phase == "faza3" || phase == "faza4"; }, 40);
  measure(d, probe, "board fade", [] { return phase == "faza5"; }, 40);
  walker w;
  w.begin(d);
  // Until the fifth burst is in the air, then the measured game frames.
  for (int i = 0; i < 80 && live_bursts() < 5; i++) {
    w.steer(d);
    pass(d);
  }
  for (int i = 0; i < 160 && phase == "faza6"; i++) {
    w.steer(d);
    probe.frame(d, "game", i);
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
} // namespace

void prepare_folder(const kelvaro_test::game_folder& folder) {
  folder.write("opt.tll", "5 8 0 0 1");
  folder.write("level.txt", level_bytes());
}

const std::vector<std::string>& scene_names() {
  static const std::vector<std::string> names = {"menu",       "options",       "howtoplay",
                                                 "credits",    "ending",        "title zoom",
                                                 "backdrop zoom", "board fade", "game", "hint"};
  return names;
}

void run_scenes(game_driver& d, frame_probe& probe, int floor_samples) {
  void (*const scenes[])(game_driver&, frame_probe&) = {scene_menu,    scene_options, scene_howtoplay,
                                                        scene_credits, scene_ending,  scene_level,
                                                        scene_hint};
  back_to_menu(d);
  for (auto scene : scenes) {
    probe.floor(floor_samples);
    std::srand(scene_seed);
    scene(d, probe);
  }
}

} // namespace bench
