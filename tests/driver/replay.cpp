// Reading, writing and playing back replays.
#include "replay.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

#include "core/globals.h"
#include "driver.h"
#include "game/game_state.h"
#include "gfx/display.h"

namespace kelvaro_test {

uint32_t fnv1a(const std::string& bytes) {
  // FNV-1a with the 32-bit offset basis and prime. It hashes both the level file and the
  // game-state string.
  uint32_t h = 2166136261u;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

uint32_t game_checksum() {
  // The hashed string holds state, phase and level, then each board cell as one byte with x
  // outermost, then the marker position truncated to int, joined by '|'. Two runs agree only on
  // these values; other game data is not counted.
  std::string s = state + "|" + phase + "|" + std::to_string(current_level) + "|";
  for (int x = 0; x < BOARD_SIZE; x++)
    for (int y = 0; y < BOARD_SIZE; y++) s += static_cast<char>(game.board[x][y]);
  s += "|" + std::to_string(static_cast<int>(game.marker_x)) + "," +
       std::to_string(static_cast<int>(game.marker_y));
  return fnv1a(s);
}

// Hashes what SDL's own blits make from fixed inputs: every 5-6-5 value widened to 32 bits, then
// blends with and without a colour key at four alpha values. Builds that blit differently get
// different values, which ties each screen checksum to the drawing that made it.
uint32_t drawing_fingerprint() {
  std::string drawn;
  auto keep = [&drawn](SDL_Surface* s) {
    // Only w * BytesPerPixel bytes per row are kept, skipping the pitch padding.
    for (int y = 0; y < s->h; y++)
      drawn.append(static_cast<const char*>(s->pixels) + y * s->pitch, static_cast<size_t>(s->w * s->format->BytesPerPixel));
  };
  SDL_Surface* all = SDL_CreateRGBSurface(SDL_SWSURFACE, 256, 256, 16, 0xf800, 0x07e0, 0x001f, 0);
  SDL_Surface* wide = SDL_CreateRGBSurface(SDL_SWSURFACE, 256, 256, 32, 0xff0000, 0xff00, 0xff, 0);
  SDL_Surface* under = SDL_CreateRGBSurface(SDL_SWSURFACE, 256, 256, 16, 0xf800, 0x07e0, 0x001f, 0);
  // Returns 0 when any surface cannot be made.
  if (!all || !wide || !under) return 0;
  // v / 256 is the row and v % 256 the column. pitch is halved because it counts bytes and the
  // pixels are 16-bit, so the 256×256 surface holds each 16-bit value once.
  for (int v = 0; v < 65536; v++) static_cast<Uint16*>(all->pixels)[v / 256 * all->pitch / 2 + v % 256] = static_cast<Uint16>(v);
  SDL_BlitSurface(all, nullptr, wide, nullptr); // every 5-6-5 value widened
  keep(wide);
  for (int alpha : {1, 77, 128, 200}) {
    for (SDL_Surface* over : {wide, all}) {
      // under is refilled before each blit so every blend starts from the same background.
      SDL_FillRect(under, nullptr, SDL_MapRGB(under->format, 90, 160, 30));
      // Only the 16-bit source gets the colour key; flag 0 clears keying on the 32-bit one.
      SDL_SetColorKey(over, over == all ? SDL_SRCCOLORKEY : 0, 0x1234);
      SDL_SetAlpha(over, SDL_SRCALPHA, static_cast<Uint8>(alpha));
      SDL_BlitSurface(over, nullptr, under, nullptr); // blended, and keyed and blended
      keep(under);
    }
  }
  for (SDL_Surface* p : {all, wide, under}) SDL_FreeSurface(p);
  return fnv1a(drawn);
}

// Resets out, skips blank lines, and treats '#' anywhere as the start of a comment. The first word
// left must be the version 2 header. Single fields take the last value given; events, checks and
// screens are appended in file order. A failure returns false with "line N: why" in error.
bool parse_replay(const std::string& text, replay& out, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int line_no = 0;
  bool header = false;
  out = replay();
  while (std::getline(in, line)) {
    line_no++;
    size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string word;
    if (!(words >> word)) continue;
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(line_no) + ": " + why;
      return false;
    };
    if (!header) {
      int version = 0;
      if (word != "kelvaro-replay" || !(words >> version) || version != 2)
        return fail("expected 'kelvaro-replay 2'");
      header = true;
    } else if (word == "media") {
      if (!(words >> out.media)) return fail("media needs a set name");
    } else if (word == "options" || word == "cont") {
      std::string rest;
      std::getline(words, rest);
      size_t start = rest.find_first_not_of(' ');
      (word == "options" ? out.options : out.cont) = start == std::string::npos ? "" : rest.substr(start);
    } else if (word == "levels") {
      std::string hex;
      if (!(words >> hex)) return fail("levels needs a checksum");
      out.levels = static_cast<uint32_t>(std::stoul(hex, nullptr, 16));
    } else if (word == "seed") {
      if (!(words >> out.seed)) return fail("seed needs a number");
    } else if (word == "event") {
      replay_event e;
      if (!(words >> e.frame >> e.kind)) return fail("event needs a frame and a kind");
      // Mouse events take two numbers, quit none and every other kind one. Kind names are not
      // checked here; play_replay ignores kinds it does not know.
      if (e.kind == "mouse_down" || e.kind == "mouse_up") {
        if (!(words >> e.a >> e.b)) return fail("mouse events need x and y");
      } else if (e.kind != "quit") {
        if (!(words >> e.a)) return fail(e.kind + " needs a number");
      }
      out.events.push_back(e);
    } else if (word == "check") {
      replay_check c{0, 0};
      std::string hex;
      if (!(words >> c.frame)) return fail("check needs a frame");
      // The checksum is optional: a check with only a frame keeps 0 until a recording run fills
      // it.
      if (words >> hex) c.checksum = static_cast<uint32_t>(std::stoul(hex, nullptr, 16));
      out.checks.push_back(c);
    } else if (word == "screen") {
      replay_screen c{0, 0, 0};
      std::string drawing, hex;
      if (!(words >> drawing >> c.frame >> hex)) return fail("screen needs a drawing, a frame and a checksum");
      c.drawing = static_cast<uint32_t>(std::stoul(drawing, nullptr, 16));
      c.checksum = static_cast<uint32_t>(std::stoul(hex, nullptr, 16));
      out.screens.push_back(c);
    } else if (word == "end") {
      if (!(words >> out.end)) return fail("end needs a frame");
    } else {
      return fail("unknown word '" + word + "'");
    }
  }
  // Text holding only blanks or comments is not a replay.
  if (!header) {
    error = "not a replay";
    return false;
  }
  return true;
}

// Writes in a fixed order with 8-digit hex checksums. options and cont appear only when non-empty,
// and comments from the parsed text are not kept.
std::string format_replay(const replay& r) {
  std::ostringstream out;
  char hex[16];
  out << "kelvaro-replay 2\n";
  out << "media " << r.media << "\n";
  if (!r.options.empty()) out << "options " << r.options << "\n";
  if (!r.cont.empty()) out << "cont " << r.cont << "\n";
  std::snprintf(hex, sizeof hex, "%08x", r.levels);
  out << "levels " << hex << "\n";
  out << "seed " << r.seed << "\n";
  for (const replay_event& e : r.events) {
    out << "event " << e.frame << " " << e.kind;
    if (e.kind == "mouse_down" || e.kind == "mouse_up") out << " " << e.a << " " << e.b;
    else if (e.kind != "quit") out << " " << e.a;
    out << "\n";
  }
  for (const replay_check& c : r.checks) {
    std::snprintf(hex, sizeof hex, "%08x", c.checksum);
    out << "check " << c.frame << " " << hex << "\n";
  }
  for (const replay_screen& c : r.screens) {
    char drawing[16];
    std::snprintf(drawing, sizeof drawing, "%08x", c.drawing);
    std::snprintf(hex, sizeof hex, "%08x", c.checksum);
    out << "screen " << drawing << " " << c.frame << " " << hex << "\n";
  }
  out << "end " << r.end << "\n";
  return out.str();
}

// Rebuilds a fresh folder from the media set and the saved files, then starts the game with the
// recorded seed. It queues every event at its frame and steps to the last frame, checking state
// and screen at each check frame. In record mode it fills in the checksums instead of comparing
// them.
std::vector<std::string> play_replay(replay& r, bool record, std::string* note) {
  std::vector<std::string> problems;
  game_folder folder(media_set(r.media));
  if (!r.options.empty()) folder.write("opt.tll", r.options);
  if (!r.cont.empty()) folder.write("cont.tll", r.cont);
  // A recorded levels value of 0 means none was recorded, and the level set is then not compared.
  uint32_t levels = fnv1a(folder.read("level.txt"));
  if (record) {
    r.levels = levels;
  } else if (r.levels != 0 && r.levels != levels) {
    problems.push_back("the level set differs from the one recorded");
    return problems;
  }
  game_driver driver;
  if (driver.start(folder.path(), r.seed) != 0) {
    problems.push_back("the game did not start");
    return problems;
  }
  for (const replay_event& e : r.events) {
    if (e.kind == "key_down") driver.key_down(e.a, e.frame);
    else if (e.kind == "key_up") driver.key_up(e.a, e.frame);
    else if (e.kind == "button_down") driver.button_down(e.a, e.frame);
    else if (e.kind == "button_up") driver.button_up(e.a, e.frame);
    else if (e.kind == "mouse_down") driver.mouse_down(e.a, e.b, e.frame);
    else if (e.kind == "mouse_up") driver.mouse_up(e.a, e.b, e.frame);
    else if (e.kind == "quit") driver.quit(e.frame);
  }
  // Sorting lets one pass walk the checks with next_check, handling all the checks for a frame
  // together.
  std::sort(r.checks.begin(), r.checks.end(),
            [](const replay_check& a, const replay_check& b) { return a.frame < b.frame; });
  const uint32_t drawing = drawing_fingerprint();
  std::map<int, uint32_t> screens; // this drawing's, by frame
  std::vector<replay_screen> others;
  for (const replay_screen& c : r.screens) {
    // Only screen sums made under this run's drawing fingerprint are compared. The others are kept
    // untouched and written back when recording.
    if (c.drawing == drawing) screens[c.frame] = c.checksum;
    else others.push_back(c);
  }
  const bool compare_screens = !screens.empty();
  if (note) {
    char text[160];
    std::snprintf(text, sizeof text, compare_screens ? "screens compared (drawing %08x)"
                                                     : "screens not compared: none recorded for drawing %08x",
                  drawing);
    *note = text;
  }
  // Recording drops this drawing's old sums so that only this run's remain.
  if (record) screens.clear();
  size_t next_check = 0;
  int last = r.end;
  // The run lasts until end or the latest check, whichever is later.
  for (const replay_check& c : r.checks) last = std::max(last, c.frame);
  while (driver.frame() <= last) {
    // frame() counts the passes done, so a check at frame N sees the state after N passes. The
    // screen is compared only when the state matches, giving at most one problem per check.
    while (next_check < r.checks.size() && r.checks[next_check].frame == driver.frame()) {
      replay_check& c = r.checks[next_check++];
      const uint32_t now = game_checksum(), shown = surface_checksum(screen);
      char text[160];
      if (record) {
        c.checksum = now;
        screens[c.frame] = shown;
      } else if (c.checksum != now) {
        std::snprintf(text, sizeof text, "frame %d: state %08x, recorded %08x (state %s, phase %s)",
                      c.frame, now, c.checksum, state.c_str(), phase.c_str());
        problems.push_back(text);
      } else if (compare_screens && screens.count(c.frame) && screens[c.frame] != shown) {
        std::snprintf(text, sizeof text, "frame %d: screen %08x, recorded %08x (state %s, phase %s)",
                      c.frame, shown, screens[c.frame], state.c_str(), phase.c_str());
        problems.push_back(text);
      }
    }
    // Breaks before stepping at the last frame, so the last checks see exactly last passes. It
    // also stops as soon as the game's loop ends.
    if (driver.frame() == last || !driver.running()) break;
    driver.step();
  }
  // A check left over means the game stopped running before reaching it.
  if (next_check < r.checks.size() && !record)
    problems.push_back("the game ended before frame " + std::to_string(r.checks[next_check].frame));
  if (record) {
    r.screens = others;
    for (const auto& [frame, sum] : screens) r.screens.push_back({drawing, frame, sum});
    // Sorting by drawing, then frame, keeps the file order the same from one recording to the
    // next.
    std::sort(r.screens.begin(), r.screens.end(), [](const replay_screen& a, const replay_screen& b) {
      return a.drawing != b.drawing ? a.drawing < b.drawing : a.frame < b.frame;
    });
  }
  return problems;
}

} // namespace kelvaro_test
