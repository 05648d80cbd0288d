// The play screen ("gra"): a level's start (music, pictures, title, backdrop, board), the game
// frame that turns input into steps, the level's end; the "bad" screen; the way into the ending.
#include "game/play.h"

#include <cstdlib>

#include "audio/audio.h"
#include "core/globals.h"
#include "core/input.h"
#include "core/settings.h"
#include "game/board_draw.h"
#include "game/board_layer.h"
#include "game/game_state.h"
#include "game/hint_play.h"
#include "game/hud.h"
#include "game/particles.h"
#include "game/picture_set.h"
#include "game/saved_game.h"
#include "gfx/display.h"
#include "gfx/fade.h"
#include "gfx/sprite.h"

int title_timer;
const char* const level_tracks[level_track_count] = {"zo_gra.mod", "zo_gra2.mod", "zo_gra3.mod",
                                                     "zo_gra4.mod", "zo_gra5.mod"};

namespace {
// The step sound and the particle burst of a finished step.
struct play_events : rules_events {
  void step_sound() override { sfx[1].Play(1, 0); }
  void burst(int x, int y) override { spawn_burst(x, y); }
};

// One on-screen direction pad of device profile 1, in layout pixels at scale 1.
struct pad_area {
  int x, y, dir;
};
const pad_area pad_areas[4] = {
    {88, 283, DIR_DOWN}, {88, 249, DIR_UP}, {147, 265, DIR_RIGHT}, {29, 265, DIR_LEFT}};

// The cell a step in direction dir from (x, y) enters.
void step_target(int x, int y, int dir, int& tx, int& ty) {
  tx = x + (dir == DIR_RIGHT) - (dir == DIR_LEFT);
  ty = y + (dir == DIR_DOWN) - (dir == DIR_UP);
}

// Whether the rules allow a step in direction dir, without recording it.
bool step_allowed(int x, int y, int dir) {
  int tx, ty;
  step_target(x, y, dir, tx, ty);
  return check_step(game, tx, ty, dir, 0) == 1;
}

// The step the held keys ask for: down, up, right, left, the first one allowed.
int key_step(int x, int y) {
  static const int order[4][2] = {
      {PAD_DOWN, DIR_DOWN}, {PAD_UP, DIR_UP}, {PAD_RIGHT, DIR_RIGHT}, {PAD_LEFT, DIR_LEFT}};
  for (const auto& k : order)
    if (input.pressed(k[0]) && step_allowed(x, y, k[1])) return k[1];
  return DIR_NONE;
}

// The step of the on-screen pad under the click (device profile 1): down, up, right, left.
int pad_step(int x, int y) {
  const int s = scale;
  for (const pad_area& a : pad_areas) {
    if (input_state::point_in_rect(input.click_x, input.click_y, a.x * s, a.y * s, 58 * s, 32 * s) &&
        step_allowed(x, y, a.dir))
      return a.dir;
  }
  return DIR_NONE;
}

// The step to the cell under the click when it is next to the marker's (x, y): the desktop and
// touch layouts, played with a pointer, step where the player clicks. A click on one of the
// in-game controls is the control's.
int cell_click_step(int x, int y) {
  if (device_profile != 1 && device_profile != 4) return DIR_NONE;
  const int px = input.click_x - game.origin_x, py = input.click_y - game.origin_y;
  const int size = game.cell_size();
  if (px < 0 || py < 0 || size < 1 || hud_claims(input.click_x, input.click_y)) return DIR_NONE;
  const int cx = px / size, cy = py / size;
  if (cx >= BOARD_SIZE || cy >= BOARD_SIZE) return DIR_NONE;
  static const int dirs[] = {DIR_DOWN, DIR_UP, DIR_RIGHT, DIR_LEFT};
  for (int dir : dirs) {
    int tx, ty;
    step_target(x, y, dir, tx, ty);
    if (tx == cx && ty == cy) return step_allowed(x, y, dir) ? dir : DIR_NONE;
  }
  return DIR_NONE;
}

void choose_step() {
  int x, y;
  cell_of_marker(game, x, y);
  int dir = key_step(x, y);
  if (device_profile == 1) {
    int pad = pad_step(x, y);
    if (pad != DIR_NONE) dir = pad; // the pad's step wins over the keys'
  }
  const int clicked = cell_click_step(x, y);
  if (clicked != DIR_NONE) dir = clicked; // so does a click next to the marker
  if (dir == DIR_NONE) return;
  // Mend: only the step actually taken is recorded. The checks above ran with record 0, so a
  // key step that loses to the pad leaves no undo entry that a later undo would spend on nothing.
  int tx, ty;
  step_target(x, y, dir, tx, ty);
  if (check_step(game, tx, ty, dir, 1) == 1) start_step(game, dir);
}

void game_frame() {
  input.hold = 0; // a held direction takes its next step as soon as the last one arrives
  if (game.move_dir == DIR_NONE)
    choose_step();
  else
    advance_step(game);
  draw_board(); // the backdrop and the cells
  run_bursts();
  draw_marker();
  tick_bursts();
  hud_frame();
  hint_frame();
  if (game.level_done == 1) {
    if (current_level >= last_level(levels)) { // the set's last level: a short set ends early
      enter_ending();
      game.stuck = 0;
    } else {
      current_level++;
      write_saved_game();
      save_options(1);
      start_level();
    }
  }
  if (game.stuck == 1) enter_bad();
}

// Copies what the board geometry and step timing depend on into the game's board.
void board_geometry() {
  game.fps = fps;
  game.scale = scale;
  game.origin_x = board_origin_x;
  game.origin_y = board_origin_y;
}
} // namespace

void connect_rules_events() {
  static play_events events;
  game.events = &events;
}

void start_level() {
  if (tune.name != level_tracks[0]) {
    int r = std::rand() % level_track_count + 1;
    tune.Halt();
    tune.Load(data_dir, level_tracks[r - 1]); // kept since start-up: nothing is decoded here
    tune.Play();
  }
  phase = "faza1";
  state = "gra";
  game.undo_count = 0;
  setup_level();
}

void setup_level() {
  // The group's pictures: kept when the group is the same, else decoded over the title's frames.
  start_picture_set(current_level);
  if (!picture_set_pending()) finish_picture_set();
  forget_board();
  sfx[2].Play(2, 0);
  screen_screen2(0);
  draw_level_title();
  screen_screen2(1);
  screen2_screen(0);
  screen_fade.frames = fps;
  screen_fade.type = 6;
  screen_fade.direction = 5;
  screen_fade.distance_1 = 120 * scale;
  screen_fade.distance_2 = 120 * scale;
  screen_fade.zoom_alpha = 1;
  screen_fade.zoom_start_x = 0.0;
  screen_fade.zoom_start_y = 1.0;
  screen_fade.start();
  board_geometry();
  load_level(game, levels, current_level);
  input.reset();
  game.marker_frame = 0.0f;
  game.move_dir = DIR_NONE;
  game.move_frames_left = 0;
  clear_bursts();
  game.level_done = 0;
  game.stuck = 0;
  hint_level_start();
}

void play_frame() {
  // The level's pictures are decoded a share a frame while the title is up, and are complete
  // before anything draws them.
  if (picture_set_pending()) {
    if (phase == "faza1" || phase == "faza2")
      advance_picture_set();
    else
      finish_picture_set();
  }
  screen_fade.maluj();
  if (fades_off == 1) {
    if (phase == "faza1") {
      title_timer = 0;
      screen_fade.finished = 1;
      draw_level_title();
      phase = "faza2";
    }
    if (phase == "faza3") phase = "faza6";
  }
  if (phase == "faza1") {
    title_timer = 0;
    if (screen_fade.finished == 1) phase = "faza2";
  } else if (phase == "faza2") {
    title_timer++;
    if (title_timer > 90) phase = "faza3";
    if (input.last_pressed > 0 || input.pointer_down == 1) phase = "faza3";
  } else if (phase == "faza3") {
    if (screen_fade.finished == 1) {
      phase = "faza4";
      reveal_backdrop();
    }
  } else if (phase == "faza4") {
    if (screen_fade.finished == 1) {
      phase = "faza5";
      reveal_board();
    }
  } else if (phase == "faza5") {
    if (screen_fade.finished == 1) phase = "faza6";
  } else if (phase == "faza6") {
    game_frame();
  } else if (phase == "pytanie_are_you_sure_restart") {
    question_frame(1);
  } else if (phase == "pytanie_are_you_sure_quit") {
    question_frame(2);
  }
  flip();
}

void reveal_backdrop() {
  sfx[3].Play(2, 0);
  screen_screen2(0);
  draw_backdrop();
  screen_screen2(1);
  screen2_screen(0);
  screen_fade.frames = fps;
  screen_fade.type = 6;
  screen_fade.direction = 1;
  screen_fade.distance_1 = 110 * scale;
  screen_fade.distance_2 = 10 * scale;
  screen_fade.zoom_alpha = 1;
  screen_fade.zoom_start_x = 0.0;
  screen_fade.zoom_start_y = 0.0;
  screen_fade.start();
  input.reset();
}

void reveal_board() {
  screen_screen2(0);
  draw_backdrop();
  draw_cells(); // the marker comes in with the first game frame
  screen_screen2(1);
  screen2_screen(0);
  screen_fade.frames = fps;
  screen_fade.zoom_alpha = 1;
  screen_fade.type = 1;
  screen_fade.start();
  input.reset();
}

void enter_ending() {
  sfx[5].Play(2, 0);
  phase = "faza1";
  state = "koniecgry";
  screen_screen2(0);
  pic_end[0].Blit();
  screen_screen2(1);
  screen2_screen(0);
  screen_fade.frames = fps;
  screen_fade.type = 1;
  screen_fade.start();
  input.reset();
}

void enter_bad() {
  sfx[4].Play(2, 0);
  phase = "faza1";
  state = "bad";
  screen_screen2(0);
  pic_bad.Blit();
  screen_screen2(1);
  screen2_screen(0);
  screen_fade.frames = fps / 3;
  screen_fade.type = 1;
  screen_fade.start();
  input.reset();
}

void bad_frame() {
  // The short cross-fade runs whatever fades_off says.
  screen_fade.maluj();
  if (phase == "faza1") {
    if (screen_fade.finished == 1) phase = "faza2";
  } else if (phase == "faza2") {
    pic_bad.Blit();
    if (input.last_pressed > 0 || input.pointer_down == 1) start_level();
  }
  flip();
}
