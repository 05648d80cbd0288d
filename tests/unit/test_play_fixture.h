// A small media folder for the play screen's tests: a device layout, levels drawn as ten strings,
// plain-colour pictures with known pixels, a one-glyph font, and helpers that start a level.
#pragma once
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/input.h"
#include "core/settings.h"
#include "driver.h"
#include "game/game_state.h"
#include "game/play.h"
#include "game/rules/level_text.h"
#include "gfx/display.h"
#include "gfx/sprite.h"

namespace play_fixture {

using kelvaro_test::game_driver;
using kelvaro_test::game_folder;

// Colours of the fixture pictures, as the driver reports pixels (0xRRGGBB).
const uint32_t GAME_LEFT = 0x204060;   // gra.jpg, the part the board covers
const uint32_t GAME_STRIP = 0xc08040;  // gra.jpg, the strip beside or below the board
const uint32_t BACK_GROUP[2] = {0x0000c0, 0x00c000}; // 1.jpg, 2.jpg
const uint32_t LEVEL_PIC = 0x800080;   // level.jpg
const uint32_t BAD_PIC = 0xc00000;     // bad.jpg
const uint32_t AREYOU_PIC = 0x606060;  // areyou.jpg
const uint32_t END_PIC = 0xe0e0e0;     // end1.jpg
const uint32_t MARKER_KEY = 0xff00ff;  // ja.bmp's transparent colour

// A colour as the screen shows it, after its pixel format has dropped the low bits.
inline uint32_t on_screen(uint32_t rgb) {
  if (!screen) return rgb;
  Uint32 value = SDL_MapRGB(screen->format, rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff);
  Uint8 r, g, b;
  SDL_GetRGB(value, screen->format, &r, &g, &b);
  return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b;
}

// Tile frame f of the fixture sheets: a plain colour of its own (group g adds g to blue).
inline uint32_t tile_colour(int frame, int group = 1) {
  return (static_cast<uint32_t>(8 + frame * 8) << 16) | (0x90u << 8) | static_cast<uint32_t>(group * 16);
}
// Marker frame f: a square of its own colour inside a transparent border of 4 pixels.
inline uint32_t marker_colour(int frame) {
  return (0xf0u << 16) | (static_cast<uint32_t>(frame * 12) << 8) | 0x10u;
}

inline SDL_Surface* rgb_surface(int w, int h) {
  return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xff0000, 0x00ff00, 0x0000ff, 0);
}

inline void fill(SDL_Surface* s, int x, int y, int w, int h, uint32_t rgb) {
  SDL_Rect r;
  r.x = static_cast<Sint16>(x);
  r.y = static_cast<Sint16>(y);
  r.w = static_cast<Uint16>(w);
  r.h = static_cast<Uint16>(h);
  SDL_FillRect(s, &r, SDL_MapRGB(s->format, rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff));
}

// Saves a BMP under any name: the picture loader knows the format by its content.
inline void save(SDL_Surface* s, const game_folder& folder, const std::string& name) {
  SDL_SaveBMP(s, (folder.media() + name).c_str());
  SDL_FreeSurface(s);
}

inline void plain_picture(const game_folder& folder, const std::string& name, int w, int h,
                          uint32_t rgb) {
  SDL_Surface* s = rgb_surface(w, h);
  fill(s, 0, 0, w, h, rgb);
  save(s, folder, name);
}

// A font of one glyph (every character draws it): 5 x 8 pixels of colour, on a key colour.
inline void one_glyph_font(const game_folder& folder, const std::string& name, int scale) {
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 8 * scale, 40 * scale, 8, 0, 0, 0, 0);
  SDL_Color colours[2] = {{255, 0, 255, 0}, {255, 255, 255, 0}};
  SDL_SetColors(s, colours, 0, 2);
  SDL_FillRect(s, nullptr, 0);
  SDL_Rect r = {static_cast<Sint16>(1), static_cast<Sint16>(1), static_cast<Uint16>(5 * scale),
                static_cast<Uint16>(8 * scale)};
  SDL_FillRect(s, &r, 1);
  SDL_SaveBMP(s, (folder.media() + name + ".bmp").c_str());
  SDL_FreeSurface(s);
  std::string w = std::to_string(5 * scale), h = std::to_string(8 * scale);
  // Heading (13 bytes), the count, labels of 18, 19 and 18 bytes, then the sections.
  std::string metrics = "fixture font\n1" + std::string("\ncharacters.......") + "x " +
                        std::string("\nwidths............") + "5 " +
                        std::string("\nrectangles.......") + "1 1 " + w + " " + h + " ";
  folder.write(name + ".txt", metrics);
}

// The pictures of the play screen for a layout of w x h at the given scale.
inline void pictures(const game_folder& folder, int w, int h, int scale) {
  const int cell = 24 * scale, board = 10 * cell;
  SDL_Surface* game = rgb_surface(w, h);
  fill(game, 0, 0, w, h, GAME_LEFT);
  if (w > h)
    fill(game, board, 0, w - board, h, GAME_STRIP);
  else
    fill(game, 0, board, w, h - board, GAME_STRIP);
  save(game, folder, "gra.jpg");
  for (int g = 1; g <= 8; g++) {
    plain_picture(folder, std::to_string(g) + ".jpg", board, board, BACK_GROUP[g == 1 ? 0 : 1]);
    SDL_Surface* sheet = rgb_surface(7 * cell, 3 * cell);
    for (int f = 0; f < 21; f++) fill(sheet, f % 7 * cell, f / 7 * cell, cell, cell, tile_colour(f, g));
    save(sheet, folder, g == 1 ? "klocki.jpg" : "klocki" + std::to_string(g) + ".jpg");
  }
  // The marker sheet: 8-bit with the key colour at index 0 (its top-left pixel).
  SDL_Surface* marker = SDL_CreateRGBSurface(SDL_SWSURFACE, 5 * cell, 4 * cell, 8, 0, 0, 0, 0);
  SDL_Color colours[21];
  colours[0] = {0xff, 0x00, 0xff, 0};
  for (int f = 0; f < 20; f++) {
    uint32_t c = marker_colour(f);
    colours[f + 1] = {static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8), static_cast<Uint8>(c), 0};
  }
  SDL_SetColors(marker, colours, 0, 21);
  SDL_FillRect(marker, nullptr, 0);
  for (int f = 0; f < 20; f++) {
    SDL_Rect r = {static_cast<Sint16>(f % 5 * cell + 4 * scale), static_cast<Sint16>(f / 5 * cell + 4 * scale),
                  static_cast<Uint16>(cell - 8 * scale), static_cast<Uint16>(cell - 8 * scale)};
    SDL_FillRect(marker, &r, static_cast<Uint32>(f + 1));
  }
  SDL_SaveBMP(marker, (folder.media() + "ja.bmp").c_str());
  SDL_FreeSurface(marker);
  // The particle sheet: six 5-pixel frames of a light colour on the key colour.
  SDL_Surface* dots = SDL_CreateRGBSurface(SDL_SWSURFACE, 30 * scale, 5 * scale, 8, 0, 0, 0, 0);
  SDL_Color dot_colours[2] = {{0xff, 0x00, 0xff, 0}, {0xff, 0xff, 0xa0, 0}};
  SDL_SetColors(dots, dot_colours, 0, 2);
  SDL_FillRect(dots, nullptr, 0);
  for (int f = 0; f < 6; f++) {
    SDL_Rect r = {static_cast<Sint16>((f * 5 + 1) * scale), static_cast<Sint16>(scale),
                  static_cast<Uint16>((f % 3 + 1) * scale), static_cast<Uint16>((f % 3 + 1) * scale)};
    SDL_FillRect(dots, &r, 1);
  }
  SDL_SaveBMP(dots, (folder.media() + "particle.bmp").c_str());
  SDL_FreeSurface(dots);
  plain_picture(folder, "level.jpg", w, h, LEVEL_PIC);
  plain_picture(folder, "bad.jpg", w, h, BAD_PIC);
  plain_picture(folder, "areyou.jpg", w, h, AREYOU_PIC);
  plain_picture(folder, "end1.jpg", w, h, END_PIC);
}

inline void fonts(const game_folder& folder, int scale) {
  for (const char* f : {"verdana12", "verdana10", "verdana7", "bravo80"}) one_glyph_font(folder, f, scale);
}

// level.txt with the given levels drawn as ten rows; every other level is empty.
inline std::string level_file(const std::map<int, std::vector<std::string>>& drawn) {
  std::string bytes(8000, '\0');
  for (const auto& [level, rows] : drawn)
    for (int y = 0; y < 10; y++)
      for (int x = 0; x < 10; x++) {
        int code = char_code(rows.at(static_cast<size_t>(y)).at(static_cast<size_t>(x)));
        bytes[static_cast<size_t>((level - 1) * 100 + y * 10 + x)] =
            static_cast<char>(code < 0 ? 0 : code);
      }
  return bytes;
}

// A level with a long free column under the start and a free row to its right.
inline std::vector<std::string> open_level() {
  return {"S99999999.", "9.........", "9.........", "9.........", "9.........",
          "9.........", "9.........", "9.........", "9.........", "G........."};
}

// With KELVARO_SCREENS set to a folder, saves the screen there as name.png, to be looked at.
inline void keep_screen(const game_driver& d, const std::string& name) {
  const char* dir = std::getenv("KELVARO_SCREENS");
  if (dir && *dir) d.save_png(std::string(dir) + "/" + name + ".png");
}

struct setup {
  std::string config = "3 1 320 240";
  std::string options = "5 8 0 0 1";
  std::map<int, std::vector<std::string>> levels = {{1, open_level()}};
  bool with_pictures = true; // the fonts are always there
};

// A started game in a fresh folder, with the play screen entered at level `level`.
class play_game {
public:
  game_folder folder;
  game_driver driver;

  explicit play_game(const setup& s = setup()) {
    // A layout sets the strip position of gra.jpg once for the whole run; cases of one test
    // program change the layout, so each starts from the positions a fresh run has.
    pic_game.x = pic_game.y = 0;
    pic_back.x = pic_back.y = 0;
    folder.write("config.tll", s.config);
    folder.write("gfx.def", "end");
    folder.write("opt.tll", s.options);
    folder.write("level.txt", level_file(s.levels));
    int profile = 0, scale = 1, w = 0, h = 0;
    std::sscanf(s.config.c_str(), "%d %d %d %d", &profile, &scale, &w, &h);
    fonts(folder, scale); // small, and the pointer areas are measured with them
    if (s.with_pictures) pictures(folder, w, h, scale);
  }

  // Starts the program and enters level `level`; with `to_play`, runs on until the game frame.
  void start(int level = 1, bool to_play = true) {
    kelvaro_test::stderr_capture quiet; // missing sounds and music are reported and ignored
    ASSERT_EQ(driver.start(folder.path()), 0);
    current_level = level;
    start_level();
    if (to_play) skip_intro();
  }

  // From the title to the game frame: a key cuts the title short, the fades run out.
  void skip_intro() {
    driver.key_press(SDLK_SPACE);
    ASSERT_TRUE(driver.run_until([] { return phase == "faza6"; }, 200)) << phase;
  }

  int marker_cell_x() const { return static_cast<int>(game.marker_x - game.origin_x) / game.cell_size(); }
  int marker_cell_y() const { return static_cast<int>(game.marker_y - game.origin_y) / game.cell_size(); }
};

} // namespace play_fixture
