// Every file the game reads, broken one at a time in a copy of the shipped desktop media: missing,
// empty, one byte, cut inside a number, numbers out of range, negative or too long for an int,
// junk, a folder in its place, unreadable. Each time the game falls back to its default or says
// so in one line on stderr, still reaches its menu and plays a level.
#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <fcntl.h>
#include <sys/types.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/settings.h"
#include "driver.h"
#include "game/game_state.h"
#include "game/rules/rules.h"
#include "gfx/display.h"
#include "stand_in_levels.h"

namespace fs = std::filesystem;
using kelvaro_test::game_driver;
using kelvaro_test::game_folder;

namespace {

// What the game is expected to do with the broken file once it is running.
enum class play_outcome {
  steps,    // Continue starts level `level` and the marker takes a step there
  no_cells, // Continue starts level `level`, which has no cell to step on (a set that holds none)
  any,      // Continue starts level `level`; a step is taken if the level offers one
  ends,     // the game says why and ends during start-up, with exit status 1
};

struct bad_case {
  const char* file; // the file broken
  const char* how;
  std::function<void(game_folder&)> breakage;
  int min_lines, max_lines; // lines on stderr that carry `mention`: 0, 0 is a silent fallback
  play_outcome outcome = play_outcome::steps;
  int level = 1;                               // the level that Continue starts
  std::function<std::string()> check = nullptr; // at the menu: "" when the game took the right values
  bool unreadable = false;                      // the row needs a file its owner cannot read
  const char* mention = nullptr;                // what the messages name, when not the file itself
};

// The shipped file's bytes. Until a level set is shipped, the stand-in set plays its part.
std::string shipped(const std::string& name) {
  const std::string path = kelvaro_test::media_set("desktop") + "/" + name;
  if (name == "level.txt" && !fs::exists(path)) return kelvaro_test::stand_in_levels();
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// ---- Ways of breaking a file --------------------------------------------------------------

std::function<void(game_folder&)> put(const std::string& name, const std::string& bytes) {
  return [=](game_folder& f) { f.write(name, bytes); };
}
std::function<void(game_folder&)> without(const std::string& name) {
  return [=](game_folder& f) { fs::remove(f.media() + name); };
}
std::function<void(game_folder&)> folder_in_place(const std::string& name) {
  return [=](game_folder& f) {
    fs::remove(f.media() + name);
    fs::create_directory(f.media() + name);
    f.write(name + "/x", "x");
  };
}
// A FIFO with no writer: opening it for reading the ordinary way waits for ever.
std::function<void(game_folder&)> fifo_in_place(const std::string& name) {
  return [=](game_folder& f) {
    fs::remove(f.media() + name);
    mkfifo((f.media() + name).c_str(), 0644);
  };
}
std::function<void(game_folder&)> unreadable(const std::string& name) {
  return [=](game_folder& f) { chmod((f.media() + name).c_str(), 0); };
}
// Keeps the first n bytes of the shipped file.
std::function<void(game_folder&)> first_bytes(const std::string& name, size_t n) {
  return [=](game_folder& f) { f.write(name, shipped(name).substr(0, n)); };
}
// Cuts the shipped text file inside the first number of two digits or more past `from`.
std::function<void(game_folder&)> cut_in_a_number(const std::string& name, size_t from = 0) {
  return [=](game_folder& f) {
    std::string text = shipped(name);
    size_t at = from;
    while (at + 1 < text.size() && !(std::isdigit(static_cast<unsigned char>(text[at])) &&
                                     std::isdigit(static_cast<unsigned char>(text[at + 1]))))
      at++;
    f.write(name, text.substr(0, at + 1));
  };
}
std::string junk(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng() & 0xff);
  return s;
}
// The shipped file with bytes replaced at an offset.
std::function<void(game_folder&)> patch(const std::string& name, size_t at, const std::string& bytes) {
  return [=](game_folder& f) {
    std::string data = shipped(name);
    data.replace(at, bytes.size(), bytes);
    f.write(name, data);
  };
}
std::string le32(int32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; i++) s[i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xff);
  return s;
}
// gfx.def with the numbers of one entry replaced.
std::function<void(game_folder&)> index_entry(const std::string& picture, const std::string& numbers) {
  return [=](game_folder& f) {
    std::istringstream in(shipped("gfx.def"));
    std::string out, line;
    while (std::getline(in, line)) {
      if (line.compare(0, picture.size() + 1, picture + " ") == 0) line = picture + " " + numbers;
      out += line + "\n";
    }
    f.write("gfx.def", out);
  };
}
// Pictures read from plain files (an index that holds only its end word), then one more breakage.
std::function<void(game_folder&)> plain_pictures(std::function<void(game_folder&)> then) {
  return [=](game_folder& f) {
    f.write("gfx.def", "end\n");
    then(f);
  };
}

std::vector<bad_case> cases() {
  std::vector<bad_case> rows;
  const auto steps = play_outcome::steps;
  const auto no_cells = play_outcome::no_cells;
  const auto any = play_outcome::any;
  auto screen_is = [](int w, int h) {
    return [=]() -> std::string {
      if (screen_width() == w && screen_height() == h) return "";
      return "screen " + std::to_string(screen_width()) + "x" + std::to_string(screen_height()) +
             ", expected " + std::to_string(w) + "x" + std::to_string(h);
    };
  };
  auto options_are = [](int m, int s, int full, int fades, int sound) {
    return [=]() -> std::string {
      const int got[5] = {music_vol, sfx_vol, fullscreen, fades_off, sound_on};
      const int want[5] = {m, s, full, fades, sound};
      std::string text;
      for (int i = 0; i < 5; i++) text += (i ? " " : "") + std::to_string(got[i]);
      return std::equal(got, got + 5, want) ? "" : "options read as " + text;
    };
  };

  // config.tll, shipped as "4 2 800 600". Anything unusable plays as the console: 320 x 240.
  rows.push_back({"config.tll", "missing", without("config.tll"), 1, 1, steps, 1, screen_is(320, 240)});
  rows.push_back({"config.tll", "empty", put("config.tll", ""), 1, 1, steps, 1, screen_is(320, 240)});
  rows.push_back({"config.tll", "one byte", put("config.tll", "4"), 1, 1, steps, 1, screen_is(320, 240)});
  rows.push_back({"config.tll", "cut in a number", cut_in_a_number("config.tll", 4), 1, 1, steps, 1, screen_is(320, 240)});
  rows.push_back({"config.tll", "scale out of range", put("config.tll", "4 99 800 600"), 1, 1, steps, 1, screen_is(800, 600)});
  rows.push_back({"config.tll", "negative width", put("config.tll", "4 2 -800 600"), 1, 1, steps, 1, screen_is(320, 240)});
  rows.push_back({"config.tll", "more digits than an int", put("config.tll", "4 2 800 60000000000000"), 1, 1, steps, 1, screen_is(320, 240)});
  rows.push_back({"config.tll", "junk", put("config.tll", junk(64, 1)), 1, 1, steps, 1, screen_is(320, 240)});
  rows.push_back({"config.tll", "folder in its place", folder_in_place("config.tll"), 1, 1, steps, 1, screen_is(320, 240)});
  rows.push_back({"config.tll", "FIFO in its place", fifo_in_place("config.tll"), 1, 1, steps, 1, screen_is(320, 240)});
  rows.push_back({"config.tll", "unreadable", unreadable("config.tll"), 1, 1, steps, 1, screen_is(320, 240), true});

  // opt.tll is the player's own file (none is shipped). Whatever it holds is taken up to the
  // first number that cannot be read; only a number too long for an int is mentioned.
  rows.push_back({"opt.tll", "missing", without("opt.tll"), 0, 0, steps, 1, options_are(5, 8, 0, 0, 1)});
  rows.push_back({"opt.tll", "empty", put("opt.tll", ""), 0, 0, steps, 1, options_are(5, 8, 0, 0, 1)});
  rows.push_back({"opt.tll", "one byte", put("opt.tll", "7"), 0, 0, steps, 1, options_are(7, 8, 0, 0, 1)});
  rows.push_back({"opt.tll", "cut short", put("opt.tll", "2 7 0 1 "), 0, 0, steps, 1, options_are(2, 7, 0, 1, 1)});
  rows.push_back({"opt.tll", "out of range", put("opt.tll", "12 99 7 9 5"), 0, 0, steps, 1, options_are(12, 99, 7, 9, 5)});
  rows.push_back({"opt.tll", "negative", put("opt.tll", "-3 -8 -1 -1 -1"), 0, 0, steps, 1, options_are(-3, -8, -1, -1, -1)});
  rows.push_back({"opt.tll", "more digits than an int", put("opt.tll", "99999999999 3 0 1 1"), 1, 1, steps, 1, options_are(5, 8, 0, 0, 1)});
  rows.push_back({"opt.tll", "junk", put("opt.tll", junk(64, 2)), 0, 0, steps, 1, options_are(5, 8, 0, 0, 1)});
  rows.push_back({"opt.tll", "folder in its place", folder_in_place("opt.tll"), 1, 1, steps, 1, options_are(5, 8, 0, 0, 1)});
  rows.push_back({"opt.tll", "FIFO in its place", fifo_in_place("opt.tll"), 1, 1, steps, 1, options_are(5, 8, 0, 0, 1)});
  rows.push_back({"opt.tll", "unreadable", [](game_folder& f) { f.write("opt.tll", "2 7 0 1 1"); chmod((f.media() + "opt.tll").c_str(), 0); },
                  1, 1, steps, 1, options_are(5, 8, 0, 0, 1), true});

  // cont.tll (none shipped): a level outside 1 .. 80 starts from level 1, silently.
  rows.push_back({"cont.tll", "missing", without("cont.tll"), 0, 0, steps, 1});
  rows.push_back({"cont.tll", "empty", put("cont.tll", ""), 0, 0, steps, 1});
  rows.push_back({"cont.tll", "one byte", put("cont.tll", "7"), 0, 0, steps, 7});
  rows.push_back({"cont.tll", "cut in a number", put("cont.tll", "3"), 0, 0, steps, 3}); // "37" cut
  rows.push_back({"cont.tll", "out of range", put("cont.tll", "81"), 0, 0, steps, 1});
  rows.push_back({"cont.tll", "negative", put("cont.tll", "-5"), 0, 0, steps, 1});
  rows.push_back({"cont.tll", "more digits than an int", put("cont.tll", "99999999999"), 0, 0, steps, 1});
  rows.push_back({"cont.tll", "junk", put("cont.tll", junk(16, 3)), 0, 0, steps, 1});
  rows.push_back({"cont.tll", "folder in its place", folder_in_place("cont.tll"), 1, 1, steps, 1});
  rows.push_back({"cont.tll", "FIFO in its place", fifo_in_place("cont.tll"), 1, 1, steps, 1});
  rows.push_back({"cont.tll", "unreadable", [](game_folder& f) { f.write("cont.tll", "9"); chmod((f.media() + "cont.tll").c_str(), 0); },
                  1, 1, steps, 1, nullptr, true});

  // level.txt: 8000 raw cell codes. A short file leaves the rest of the set empty; codes above
  // 21 read as holes; both are reported.
  rows.push_back({"level.txt", "missing", without("level.txt"), 0, 0, no_cells});
  rows.push_back({"level.txt", "empty", put("level.txt", ""), 1, 1, no_cells});
  rows.push_back({"level.txt", "one byte", first_bytes("level.txt", 1), 1, 1, no_cells});
  rows.push_back({"level.txt", "cut in level 41", first_bytes("level.txt", 4037), 1, 1, steps});
  rows.push_back({"level.txt", "codes out of range", patch("level.txt", 7999, "\x7f"), 1, 1, steps});
  rows.push_back({"level.txt", "negative codes", patch("level.txt", 7900, std::string(100, '\xff')), 1, 1, steps});
  rows.push_back({"level.txt", "a megabyte long", [](game_folder& f) { f.write("level.txt", shipped("level.txt") + junk(1 << 20, 4)); }, 1, 1, steps});
  rows.push_back({"level.txt", "junk", put("level.txt", junk(8000, 5)), 1, 80, any});
  rows.push_back({"level.txt", "folder in its place", folder_in_place("level.txt"), 1, 1, no_cells});
  rows.push_back({"level.txt", "FIFO in its place", fifo_in_place("level.txt"), 1, 1, no_cells});
  rows.push_back({"level.txt", "unreadable", unreadable("level.txt"), 1, 1, no_cells, 1, nullptr, true});

  // gfx.def: without it nothing can be shown, so the game says so and ends with status 1 (the
  // console's launcher still takes over). An index without its end word fills all 1000 entries; each
  // picture that cannot be had is reported by its own name, and play goes on.
  const char* loads = "Couldn't load";
  rows.push_back({"gfx.def", "missing", without("gfx.def"), 1, 1, play_outcome::ends});
  rows.push_back({"gfx.def", "empty", put("gfx.def", ""), 1, 200, steps, 1, nullptr, false, loads});
  rows.push_back({"gfx.def", "one byte", put("gfx.def", "e"), 1, 200, steps, 1, nullptr, false, loads});
  rows.push_back({"gfx.def", "cut in a number", cut_in_a_number("gfx.def", shipped("gfx.def").size() / 2), 1, 200, steps, 1, nullptr, false, loads});
  rows.push_back({"gfx.def", "offset out of range", index_entry("intro.jpg", "99999999 100"), 1, 1, steps, 1, nullptr, false, "intro.jpg"});
  rows.push_back({"gfx.def", "negative offset", index_entry("intro.jpg", "-100 100"), 1, 1, steps, 1, nullptr, false, "intro.jpg"});
  rows.push_back({"gfx.def", "more digits than an int", index_entry("intro.jpg", "0 99999999999"), 1, 1, steps, 1, nullptr, false, "intro.jpg"});
  rows.push_back({"gfx.def", "junk", put("gfx.def", junk(2000, 6)), 1, 200, steps, 1, nullptr, false, loads});
  rows.push_back({"gfx.def", "folder in its place", folder_in_place("gfx.def"), 1, 1, play_outcome::ends});
  rows.push_back({"gfx.def", "FIFO in its place", fifo_in_place("gfx.def"), 1, 1, play_outcome::ends});
  rows.push_back({"gfx.def", "unreadable", unreadable("gfx.def"), 1, 1, play_outcome::ends, 1, nullptr, true});

  // gfx.pak: raw picture bytes; its numbers live in gfx.def. Every picture that cannot be read
  // from it is reported by name.
  rows.push_back({"gfx.pak", "missing", without("gfx.pak"), 1, 200, steps});
  rows.push_back({"gfx.pak", "empty", put("gfx.pak", ""), 1, 200, steps, 1, nullptr, false, loads});
  rows.push_back({"gfx.pak", "one byte", first_bytes("gfx.pak", 1), 1, 200, steps, 1, nullptr, false, loads});
  rows.push_back({"gfx.pak", "cut in half", [](game_folder& f) { f.write("gfx.pak", shipped("gfx.pak").substr(0, shipped("gfx.pak").size() / 2)); }, 1, 200, steps, 1, nullptr, false, loads});
  rows.push_back({"gfx.pak", "junk", [](game_folder& f) { f.write("gfx.pak", junk(shipped("gfx.pak").size(), 7)); }, 1, 200, steps, 1, nullptr, false, loads});
  rows.push_back({"gfx.pak", "folder in its place", folder_in_place("gfx.pak"), 1, 200, steps});
  rows.push_back({"gfx.pak", "FIFO in its place", fifo_in_place("gfx.pak"), 1, 200, steps});
  rows.push_back({"gfx.pak", "unreadable", unreadable("gfx.pak"), 1, 200, steps, 1, nullptr, true});

  // A font's metrics (verdana12.txt, the menu's font). Only a file that cannot be opened is
  // reported; whatever a readable file holds fills at most the 255 glyphs of the table.
  rows.push_back({"verdana12.txt", "missing", without("verdana12.txt"), 1, 2, steps});
  rows.push_back({"verdana12.txt", "empty", put("verdana12.txt", ""), 0, 0, steps});
  rows.push_back({"verdana12.txt", "one byte", first_bytes("verdana12.txt", 1), 0, 0, steps});
  rows.push_back({"verdana12.txt", "cut in a number", cut_in_a_number("verdana12.txt", shipped("verdana12.txt").size() / 2), 0, 0, steps});
  rows.push_back({"verdana12.txt", "glyph count out of range", patch("verdana12.txt", 13, "300"), 0, 0, steps});
  rows.push_back({"verdana12.txt", "negative glyph count", patch("verdana12.txt", 13, "-9"), 0, 0, steps});
  rows.push_back({"verdana12.txt", "more digits than an int", patch("verdana12.txt", 13, "99999999999"), 0, 0, steps});
  rows.push_back({"verdana12.txt", "junk", put("verdana12.txt", junk(3000, 8)), 0, 0, steps});
  rows.push_back({"verdana12.txt", "folder in its place", folder_in_place("verdana12.txt"), 1, 2, steps});
  rows.push_back({"verdana12.txt", "FIFO in its place", fifo_in_place("verdana12.txt"), 1, 2, steps});
  rows.push_back({"verdana12.txt", "unreadable", unreadable("verdana12.txt"), 1, 2, steps, 1, nullptr, true});

  // A picture: the marker's sheet ja.bmp, read as a plain file (the index holds only "end").
  // The numbers are the BMP header's width and height (signed 32-bit, at bytes 18 and 22).
  rows.push_back({"ja.bmp", "missing", plain_pictures(without("ja.bmp")), 1, 1, steps});
  rows.push_back({"ja.bmp", "empty", plain_pictures(put("ja.bmp", "")), 1, 1, steps});
  rows.push_back({"ja.bmp", "one byte", plain_pictures(first_bytes("ja.bmp", 1)), 1, 1, steps});
  rows.push_back({"ja.bmp", "cut in the width", plain_pictures(first_bytes("ja.bmp", 20)), 1, 1, steps});
  rows.push_back({"ja.bmp", "zero size", plain_pictures(patch("ja.bmp", 18, le32(0) + le32(0))), 1, 1, steps});
  rows.push_back({"ja.bmp", "negative size", plain_pictures(patch("ja.bmp", 18, le32(-5) + le32(-5))), 1, 1, steps});
  rows.push_back({"ja.bmp", "huge size", plain_pictures(patch("ja.bmp", 18, le32(0x7fffffff) + le32(0x7fffffff))), 1, 1, steps});
  rows.push_back({"ja.bmp", "junk", plain_pictures(put("ja.bmp", junk(4000, 9))), 1, 1, steps});
  rows.push_back({"ja.bmp", "folder in its place", plain_pictures(folder_in_place("ja.bmp")), 1, 1, steps});
  rows.push_back({"ja.bmp", "FIFO in its place", plain_pictures(fifo_in_place("ja.bmp")), 1, 1, steps});
  rows.push_back({"ja.bmp", "unreadable", plain_pictures(unreadable("ja.bmp")), 1, 1, steps, 1, nullptr, true});

  // A sound: the step sound zo_1.wav. Its numbers: channels (16-bit, byte 22), sample rate
  // (32-bit, byte 24), the data chunk's size (32-bit, byte 40).
  rows.push_back({"zo_1.wav", "missing", without("zo_1.wav"), 1, 1, steps});
  rows.push_back({"zo_1.wav", "empty", put("zo_1.wav", ""), 1, 1, steps});
  rows.push_back({"zo_1.wav", "one byte", first_bytes("zo_1.wav", 1), 1, 1, steps});
  rows.push_back({"zo_1.wav", "cut in the sample rate", first_bytes("zo_1.wav", 26), 1, 1, steps});
  rows.push_back({"zo_1.wav", "no channels", patch("zo_1.wav", 22, std::string(2, '\0')), 1, 1, steps});
  rows.push_back({"zo_1.wav", "negative data size", patch("zo_1.wav", 40, le32(-16)), 1, 1, steps});
  rows.push_back({"zo_1.wav", "huge sample rate", patch("zo_1.wav", 24, le32(0x7fffffff)), 1, 1, steps});
  rows.push_back({"zo_1.wav", "junk", put("zo_1.wav", junk(2248, 10)), 1, 1, steps});
  rows.push_back({"zo_1.wav", "folder in its place", folder_in_place("zo_1.wav"), 1, 1, steps});
  rows.push_back({"zo_1.wav", "FIFO in its place", fifo_in_place("zo_1.wav"), 1, 1, steps});
  rows.push_back({"zo_1.wav", "unreadable", unreadable("zo_1.wav"), 1, 1, steps, 1, nullptr, true});

  // A track: the menu's intro.mod. Its numbers: sample 1's length (16-bit, byte 42), the song
  // length (byte 950), the pattern order table (bytes 952 on).
  rows.push_back({"intro.mod", "missing", without("intro.mod"), 1, 2, steps});
  rows.push_back({"intro.mod", "empty", put("intro.mod", ""), 1, 2, steps});
  rows.push_back({"intro.mod", "one byte", first_bytes("intro.mod", 1), 1, 2, steps});
  rows.push_back({"intro.mod", "cut in a sample length", first_bytes("intro.mod", 43), 1, 2, steps});
  rows.push_back({"intro.mod", "cut in half", [](game_folder& f) { f.write("intro.mod", shipped("intro.mod").substr(0, shipped("intro.mod").size() / 2)); }, 0, 2, steps});
  rows.push_back({"intro.mod", "pattern out of range", patch("intro.mod", 952, "\x7f"), 0, 2, steps});
  rows.push_back({"intro.mod", "negative sample length", patch("intro.mod", 42, "\xff\xff"), 0, 2, steps});
  rows.push_back({"intro.mod", "huge song length", patch("intro.mod", 950, "\xff"), 0, 2, steps});
  rows.push_back({"intro.mod", "junk", put("intro.mod", junk(43764, 11)), 1, 2, steps});
  rows.push_back({"intro.mod", "folder in its place", folder_in_place("intro.mod"), 1, 2, steps});
  rows.push_back({"intro.mod", "FIFO in its place", fifo_in_place("intro.mod"), 1, 2, steps});
  rows.push_back({"intro.mod", "unreadable", unreadable("intro.mod"), 1, 2, steps, 1, nullptr, true});
  return rows;
}

std::string row_name(const ::testing::TestParamInfo<bad_case>& info) {
  std::string name = std::string(info.param.file) + "_" + info.param.how;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

// The lines of text that mention word.
std::vector<std::string> lines_naming(const std::string& text, const std::string& word) {
  std::vector<std::string> found;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.find(word) != std::string::npos) found.push_back(line);
  return found;
}

// The first direction the rules allow from the marker's cell, or DIR_NONE.
int allowed_direction() {
  int x, y;
  cell_of_marker(game, x, y);
  const int dirs[4] = {DIR_RIGHT, DIR_LEFT, DIR_DOWN, DIR_UP};
  for (int d : dirs) {
    const int tx = x + (d == DIR_RIGHT) - (d == DIR_LEFT), ty = y + (d == DIR_DOWN) - (d == DIR_UP);
    if (check_step(game, tx, ty, d, 0)) return d;
  }
  return DIR_NONE;
}

int key_of(int dir) {
  switch (dir) {
  case DIR_RIGHT: return SDLK_RIGHT;
  case DIR_LEFT: return SDLK_LEFT;
  case DIR_DOWN: return SDLK_DOWN;
  default: return SDLK_UP;
  }
}

// What went wrong in a child's run, one line each.
struct findings {
  std::vector<std::string> lines;
  bool require(bool ok, const std::string& what) {
    if (!ok) lines.push_back(what);
    return ok;
  }
};

// From the start: the menu comes up, Continue starts a level, and (when it has cells) the
// marker takes one step there.
void reach_menu_and_play(game_driver& d, const bad_case& c, findings& f) {
  if (!f.require(d.run_until([] { return state == "intro" && phase == "faza5"; }, 300),
                 "the menu never came up (state \"" + state + "\", phase \"" + phase + "\")"))
    return;
  d.step();
  if (c.check) {
    const std::string wrong = c.check();
    f.require(wrong.empty(), wrong);
  }
  d.key_press(SDLK_DOWN);
  d.step(2);
  d.key_press(SDLK_RETURN);
  d.step(2);
  if (!f.require(state == "gra", "Continue did not start a level (state \"" + state + "\")")) return;
  f.require(current_level == c.level, "Continue started level " + std::to_string(current_level) +
                                          ", expected " + std::to_string(c.level));
  // The level's title is cut short by a key once it is up.
  d.run_until([] { return phase != "faza1"; }, 100);
  d.key_press(SDLK_SPACE);
  if (!f.require(d.run_until([] { return phase == "faza6"; }, 200),
                 "the level never became playable (phase \"" + phase + "\")"))
    return;
  const int dir = allowed_direction();
  if (c.outcome == play_outcome::no_cells) {
    f.require(dir == DIR_NONE, "level " + std::to_string(current_level) + " offers a step");
    d.step(20);
    f.require(state == "gra", "the empty level left the play screen");
    return;
  }
  if (dir == DIR_NONE) {
    f.require(c.outcome == play_outcome::any, "level " + std::to_string(current_level) + " offers no step");
    d.step(20);
    return;
  }
  const float x0 = game.marker_x, y0 = game.marker_y;
  d.key_press(key_of(dir));
  if (!f.require(d.run_until([] { return game.move_dir != DIR_NONE; }, 5), "the key started no step")) return;
  f.require(d.run_until([] { return game.move_dir == DIR_NONE; }, 40), "the step never ended");
  f.require(game.undo_count == 1, "undo holds " + std::to_string(game.undo_count) + " steps");
  f.require(game.marker_x != x0 || game.marker_y != y0, "the marker did not move");
}

// How one row went: the child's findings, its exit status and all it wrote on stderr.
struct row_run {
  bool started = false;
  std::vector<std::string> failures;
  int status = -1;
  std::string err;
};

// Runs the row in a child process, so that each game starts as a fresh program does (all its
// globals as at load time) and a game that ends or crashes ends only the child.
row_run run_row(const bad_case& c, const game_folder& folder) {
  row_run r;
  char err_name[] = "/tmp/kelvaro-bad-input-XXXXXX";
  int err_fd = mkstemp(err_name);
  int report[2];
  if (err_fd < 0 || pipe(report) != 0) return r;
  std::fflush(stdout);
  std::fflush(stderr);
  pid_t pid = fork();
  if (pid == 0) {
    close(report[0]);
    dup2(err_fd, 2);
    alarm(240); // a reader that waits for ever fails its row instead of hanging the suite
    auto say = [&](const std::string& line) {
      std::string l = line + "\n";
      if (write(report[1], l.data(), l.size()) < 0) _exit(3);
    };
    game_driver d;
    const int started = d.start(folder.path());
    say("started " + std::to_string(started));
    findings f;
    if (started == 0) reach_menu_and_play(d, c, f);
    d.stop();
    for (const std::string& line : f.lines) say("fail " + line);
    close(report[1]);
    std::fflush(stderr);
    std::exit(0); // through the exit handlers: a sanitizer build checks for leaks here
  }
  close(report[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(report[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line == "started 0") r.started = true;
    if (line.compare(0, 5, "fail ") == 0) r.failures.push_back(line.substr(5));
  }
  std::ifstream in(err_name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  r.err = s.str();
  close(err_fd);
  std::remove(err_name);
  return r;
}

class BadInput : public ::testing::TestWithParam<bad_case> {};

} // namespace

TEST_P(BadInput, FallsBackOrSaysSoInOneLineAndThePlayGoesOn) {
  const bad_case& c = GetParam();
  game_folder folder(kelvaro_test::media_set("desktop"));
  // Without fades the menu and the level come up in a few frames; the opt.tll rows bring
  // their own file, and so take the fades.
  if (std::string(c.file) != "opt.tll") folder.write("opt.tll", "5 8 0 1 1");
  // The player's own files are not shipped; every other file must be there to be broken.
  if (!folder.exists("level.txt")) folder.write("level.txt", kelvaro_test::stand_in_levels());
  const std::string file = c.file;
  if (file != "opt.tll" && file != "cont.tll" && !folder.exists(file))
    GTEST_SKIP() << file << " is not shipped";
  c.breakage(folder);
  if (c.unreadable) {
    int fd = open((folder.media() + c.file).c_str(), O_RDONLY);
    if (fd >= 0) {
      close(fd);
      GTEST_SKIP() << "running as root: a file without read permission is still read";
    }
  }
  const row_run r = run_row(c, folder);
  EXPECT_EQ(r.status, c.outcome == play_outcome::ends ? 1 : 0) << r.err;
  if (c.outcome == play_outcome::ends)
    EXPECT_FALSE(r.started) << "the game went on without " << c.file;
  else
    EXPECT_TRUE(r.started) << r.err;
  for (const std::string& failure : r.failures) ADD_FAILURE() << failure;

  const std::vector<std::string> lines = lines_naming(r.err, c.mention ? c.mention : c.file);
  EXPECT_GE(static_cast<int>(lines.size()), c.min_lines) << r.err;
  EXPECT_LE(static_cast<int>(lines.size()), c.max_lines) << r.err;
  for (const std::string& line : lines) EXPECT_LE(line.size(), 160u) << line;
  std::printf("%-14s %-26s %3zu line(s)%s%s\n", c.file, c.how, lines.size(),
              lines.empty() ? "" : ": ", lines.empty() ? "" : lines[0].c_str());
}

INSTANTIATE_TEST_SUITE_P(EveryFile, BadInput, ::testing::ValuesIn(cases()), row_name);
