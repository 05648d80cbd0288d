// The play screen's hint: requests, the search in slices (one per game frame), the blinking arrow,
// the lost-board message and its optional warning, and the layout's "?" area. The answers come
// from the rules module (game/rules/hint.h); this file only asks and shows.
#include "game/hint_play.h"

#include <cstdio>

#include "core/atomic_file.h"
#include "core/globals.h"
#include "core/input.h"
#include "core/scan.h"
#include "core/settings.h"
#include "game/game_state.h"
#include "game/rules/hint.h"
#include "gfx/display.h"
#include "gfx/sprite.h"
#include "text/font.h"

int warn_when_lost;

namespace {

hint_search search;
hint_memory memory;

bool wanted;          // the player asked; answered when the marker rests
bool asked;           // the search under way was asked by the player (not the warning's check)
fast_board about;     // the board the search or what is shown is about
bool about_valid;
fast_board checked;   // the last board the warning looked at
bool checked_valid;

int blink_left;       // frames the arrow still blinks
int blink_dir;        // the step shown
int message_kind = -1; // a hint_kind of the message shown, or one of the kinds below; -1: none
int message_undos;
int message_left;     // frames the message stays; -1: until the board changes

const int PIC_ARROWS = 0, PIC_KEY = 1, PIC_BAR = 2;

// Where the layout puts its "?" area and the message bar. A bar over the board moves away from
// the marker; on the desktop it has a place of its own below the board.
struct spots {
  bool key = false;
  int key_x = 0, key_y = 0;
  bool bar_fixed = false;
  int bar_x = 0, bar_y = 0;
};

spots layout_spots() {
  const int w = screen_width(), h = screen_height(), s = scale;
  spots p;
  if (h == 600) { // right of the Undo button; the bar under the board's frame
    p.key = true;
    p.key_x = 748;
    p.key_y = 100;
    p.bar_fixed = true;
    p.bar_x = 60;
    p.bar_y = 555;
  } else if (w == 320 && h == 240) { // the last row of the key help beside the board
    p.key = true;
    p.key_x = 244;
    p.key_y = 175;
  } else if (w == 240 * s && h == 320 * s) { // left of the on-screen pad
    p.key = true;
    p.key_x = 2 * s;
    p.key_y = 265 * s;
  } else if (w == 480 && h == 272) { // under the key help
    p.key = true;
    p.key_x = 260;
    p.key_y = 240;
  }
  return p;
}

bool have(int pic) { return pic_hint[pic].surface != nullptr; }

bool board_now(fast_board& f) { return game.move_dir == DIR_NONE && fast_from_board(f, game); }

void clear_shown() {
  blink_left = 0;
  message_kind = -1;
  message_left = 0;
}

void say(int kind, int undos, int frames) {
  message_kind = kind;
  message_undos = undos;
  message_left = frames;
}

// Shows what the search answered. The warning's own check shows only a lost board.
void present(const hint_answer& a, bool by_player) {
  switch (a.kind) {
  case HINT_STEP:
    if (by_player) {
      blink_dir = a.dir;
      blink_left = fps;
    }
    break;
  case HINT_UNDO:
  case HINT_RESTART:
  case HINT_NO_WAY:
    say(a.kind, a.undos, -1);
    break;
  case HINT_NONE:
    if (by_player) say(HINT_NONE, 0, 2 * fps);
    break;
  }
}

void start_search(const fast_board& f, bool by_player) {
  search.start(game, &memory);
  asked = by_player;
  about = f;
  about_valid = true;
}

// Keeps a font's position and last printed width as they were: the controls' tap areas are
// measured from what font10 printed last (the sound switch), and the hint must not move them.
class font_keeper {
public:
  explicit font_keeper(font& f) : kept(f), x(f.x), y(f.y), last_x(f.last_x), last_y(f.last_y),
                                  last_width(f.last_width), style(f.style) {}
  ~font_keeper() {
    kept.x = x;
    kept.y = y;
    kept.last_x = last_x;
    kept.last_y = last_y;
    kept.last_width = last_width;
    kept.style = style;
  }
  font_keeper(const font_keeper&) = delete;
  font_keeper& operator=(const font_keeper&) = delete;

private:
  font& kept;
  float x, y, last_x, last_y, last_width;
  int style;
};

void draw_arrow() {
  if (!have(PIC_ARROWS)) return;
  int x, y, dx, dy;
  cell_of_marker(game, x, y);
  dir_delta(blink_dir, dx, dy);
  sprite& arrows = pic_hint[PIC_ARROWS];
  cell_pixel(game, x + dx, y + dy, arrows.x, arrows.y);
  arrows.ChooseBlit(blink_dir - 1); // frames: right, left, down, up
}

void draw_message() {
  const spots p = layout_spots();
  const int s = scale;
  int bar_w = 10 * game.cell_size(), bar_h = 20 * s;
  if (have(PIC_BAR)) {
    bar_w = pic_hint[PIC_BAR].w;
    bar_h = pic_hint[PIC_BAR].h;
  }
  int bx = p.bar_x, by = p.bar_y;
  if (!p.bar_fixed) {
    // Over the board, on the half away from the marker.
    int mx, my;
    cell_of_marker(game, mx, my);
    bx = board_origin_x;
    by = my < BOARD_SIZE / 2 ? board_origin_y + BOARD_SIZE * game.cell_size() - bar_h : board_origin_y;
  }
  if (have(PIC_BAR)) {
    pic_hint[PIC_BAR].x = static_cast<float>(bx);
    pic_hint[PIC_BAR].y = static_cast<float>(by);
    pic_hint[PIC_BAR].Blit();
  }
  // The whole sentence where it fits, else the short form, else the short form in small print.
  const int room = bar_w - 8 * s;
  std::string text = lost_message(message_kind, message_undos, false);
  font* f = &font10;
  if (f->TextWidth(text.c_str()) > room) text = lost_message(message_kind, message_undos, true);
  if (f->TextWidth(text.c_str()) > room) f = &font7;
  font_keeper keep(*f);
  f->style = message_kind == HINT_NONE || message_kind >= SAYS_WARNING_ON ? 0 : 1;
  f->y = static_cast<float>(by + (bar_h - f->style_step) / 2);
  f->Print(text.c_str(), ALIGN_CENTER, bx, bx + bar_w);
}

} // namespace

std::string lost_message(int kind, int undos, bool short_form) {
  char text[80];
  switch (kind) {
  case HINT_UNDO:
    if (short_form) std::snprintf(text, sizeof text, "No way out: undo %d", undos);
    else std::snprintf(text, sizeof text, "No way out from here: undo %d step%s", undos, undos == 1 ? "" : "s");
    return text;
  case HINT_RESTART: return short_form ? "No way out: restart" : "No way out from here: restart";
  case HINT_NO_WAY: return short_form ? "No way out" : "No way out from here";
  case HINT_NONE: return "No hint";
  case SAYS_WARNING_ON: return short_form ? "Lost warning on" : "Warning when lost: on";
  case SAYS_WARNING_OFF: return short_form ? "Lost warning off" : "Warning when lost: off";
  }
  return "";
}

void read_hint_options() {
  warn_when_lost = 0;
  std::string bytes;
  if (!read_small_file(save_path + "hint.tll", bytes, 64)) return;
  text_scanner scan(bytes);
  int value;
  if (scan.read_int(value)) warn_when_lost = value == 1 ? 1 : 0;
}

void save_hint_options() {
  const std::string path = save_path + "hint.tll";
  if (!write_file_atomically(path, warn_when_lost ? "1" : "0")) {
    static bool reported = false; // a read-only folder is reported once, then play goes on
    if (!reported) std::fprintf(stderr, "Couldn't save %s\n", path.c_str());
    reported = true;
  }
}

void hint_level_start() {
  search.stop();
  search.forget_facts();
  memory.forget();
  wanted = asked = false;
  about_valid = checked_valid = false;
  clear_shown();
  read_hint_options();
}

void ask_hint() { wanted = true; }

void toggle_lost_warning() {
  warn_when_lost = warn_when_lost ? 0 : 1;
  save_hint_options();
  checked_valid = false; // switched on, the warning looks at the board as it stands
  if (message_kind == -1 || message_left > 0) say(warn_when_lost ? SAYS_WARNING_ON : SAYS_WARNING_OFF, 0, 2 * fps);
}

bool hint_area_contains(int x, int y) {
  const spots p = layout_spots();
  if (!p.key || !have(PIC_KEY)) return false;
  return input_state::point_in_rect(x, y, p.key_x, p.key_y, pic_hint[PIC_KEY].w, pic_hint[PIC_KEY].h) == 1;
}

void hint_frame() {
  fast_board now;
  if (!board_now(now)) {
    // A step runs: what was shown is about the board it leaves.
    if (search.busy()) search.stop();
    about_valid = false;
    clear_shown();
    return;
  }
  if (about_valid && !same_board(about, now)) { // an undo (or anything else) changed the board
    search.stop();
    about_valid = false;
    clear_shown();
  }
  if (wanted) {
    wanted = false;
    if (search.busy()) {
      asked = true; // the warning's check is under way: its answer is now the player's
    } else {
      clear_shown();
      start_search(now, true);
    }
  }
  if (warn_when_lost && !search.busy() && !(checked_valid && same_board(checked, now)) && !game.level_done) {
    checked = now;
    checked_valid = true;
    if (!about_valid) start_search(now, false);
  }
  if (search.busy() && search.work(HINT_SLICE)) present(search.answer(), asked);

  if (blink_left > 0) {
    // On for a quarter of a second, off for a quarter, over one second.
    const int quarter = fps / 4 > 0 ? fps / 4 : 1;
    if (((fps - blink_left) / quarter) % 2 == 0) draw_arrow();
    blink_left--;
  }
  if (message_kind != -1) {
    draw_message();
    if (message_left > 0 && --message_left == 0) message_kind = -1;
  }
}

bool hint_working() { return wanted || search.busy(); }

void draw_hint_key() {
  const spots p = layout_spots();
  if (!p.key || !have(PIC_KEY)) return;
  pic_hint[PIC_KEY].x = static_cast<float>(p.key_x);
  pic_hint[PIC_KEY].y = static_cast<float>(p.key_y);
  pic_hint[PIC_KEY].Blit();
}
