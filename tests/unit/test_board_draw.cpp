// Board drawing probed on rendered frames: the backdrop of each layout, the cells, a destroyed
// cell, the marker's resting frame, the level's picture group and the title.
#include "test_play_fixture.h"

#include "game/board_draw.h"
#include "gfx/sprite.h"

using namespace play_fixture;

namespace {

// Centre pixel of board cell (x, y) on the screen.
uint32_t cell_centre(const play_game& g, int x, int y) {
  int c = game.cell_size();
  return g.driver.pixel(game.origin_x + x * c + c / 2, game.origin_y + y * c + c / 2);
}

// A pixel of cell (x, y) outside the marker's square (its 4-pixel transparent border).
uint32_t cell_corner(const play_game& g, int x, int y) {
  int c = game.cell_size();
  return g.driver.pixel(game.origin_x + x * c + 1, game.origin_y + y * c + 1);
}

TEST(BoardDraw, BackdropAndBoardSitWhereEachLayoutPutsThem) {
  struct Case { const char* config; int origin; int strip_x, strip_y; };
  // strip: a pixel of gra.jpg's strip beside or below the board (-1: the layout shows none).
  const Case cases[] = {{"3 1 320 240", 0, 300, 120},  {"1 1 240 320", 0, 120, 300},
                        {"4 1 800 600", 60, 700, 500}, {"5 1 480 272", 0, 400, 100},
                        {"3 1 240 240", 0, -1, -1},    {"1 2 480 640", 0, 240, 600}};
  for (const Case& c : cases) {
    setup s;
    s.config = c.config;
    play_game g(s);
    g.start();
    g.driver.step();
    SCOPED_TRACE(c.config);
    keep_screen(g.driver, std::string("board ") + c.config);
    EXPECT_EQ(game.origin_x, c.origin);
    EXPECT_EQ(cell_corner(g, 0, 0), on_screen(tile_colour(13))); // the start cell, under the marker
    EXPECT_EQ(cell_centre(g, 0, 0), on_screen(marker_colour(0)));
    EXPECT_EQ(cell_centre(g, 1, 0), on_screen(tile_colour(8)));  // a 9
    EXPECT_EQ(cell_centre(g, 0, 9), on_screen(tile_colour(14))); // the goal
    EXPECT_EQ(cell_centre(g, 5, 5), on_screen(BACK_GROUP[0]));   // no cell: the background
    if (c.strip_x >= 0) {
      EXPECT_EQ(g.driver.pixel(c.strip_x, c.strip_y), on_screen(GAME_STRIP));
    }
    if (c.origin > 0) {
      EXPECT_EQ(g.driver.pixel(c.origin - 1, c.origin - 1), on_screen(GAME_LEFT));
      EXPECT_EQ(g.driver.pixel(c.origin, c.origin), on_screen(tile_colour(13)));
    }
  }
}

TEST(BoardDraw, DestroyedCellShowsTheBackgroundAndTheMarkerRestsOnItsLastFrame) {
  play_game g;
  g.start();
  g.driver.key_press(SDLK_DOWN);
  g.driver.step(2);
  EXPECT_EQ(game.marker_frame, 10.5f); // walking down: frames 10 .. 14, a quarter a frame
  ASSERT_TRUE(g.driver.run_until([] { return game.move_dir == DIR_NONE && game.undo_count == 1; }, 20));
  // Eight quarters: the step ends on frame 12, and the resting marker keeps showing it.
  EXPECT_EQ(static_cast<int>(game.marker_frame), 12);
  g.driver.step(40); // the burst over the start cell has flown off
  EXPECT_EQ(cell_centre(g, 0, 0), on_screen(BACK_GROUP[0]));
  EXPECT_EQ(cell_corner(g, 0, 0), on_screen(BACK_GROUP[0]));
  EXPECT_EQ(cell_centre(g, 0, 1), on_screen(marker_colour(12)));
  EXPECT_EQ(cell_corner(g, 0, 1), on_screen(tile_colour(8)));
}

TEST(BoardDraw, EachGroupOfTenLevelsHasItsPictures) {
  struct Case { int level; int group; };
  for (Case c : {Case{10, 1}, Case{11, 2}, Case{71, 8}, Case{80, 8}}) {
    setup s;
    s.levels = {{c.level, open_level()}};
    play_game g(s);
    g.start(c.level);
    g.driver.step();
    SCOPED_TRACE(c.level);
    EXPECT_EQ(cell_centre(g, 1, 0), on_screen(tile_colour(8, c.group)));
    EXPECT_EQ(cell_centre(g, 5, 5), on_screen(BACK_GROUP[c.group == 1 ? 0 : 1]));
  }
}

TEST(BoardDraw, LevelAboveTheSetKeepsThePicturesItHas) {
  setup s;
  play_game g(s);
  g.start(11);
  SDL_Surface* back = pic_back.surface;
  load_picture_set(81);
  EXPECT_EQ(pic_back.surface, back);
}

TEST(BoardDraw, MissingPicturesAndMusicAreReportedAndPlayGoesOn) {
  setup s;
  s.levels = {{11, open_level()}};
  play_game g(s);
  std::remove((g.folder.media() + "2.jpg").c_str());
  std::remove((g.folder.media() + "klocki2.jpg").c_str());
  kelvaro_test::stderr_capture err;
  ASSERT_EQ(g.driver.start(g.folder.path()), 0);
  current_level = 11;
  start_level();
  g.skip_intro();
  g.driver.key_press(SDLK_DOWN);
  g.driver.step(10);
  std::string text = err.text();
  EXPECT_NE(text.find("Couldn't load 2.jpg"), std::string::npos) << text;
  EXPECT_NE(text.find("Couldn't load klocki2.jpg"), std::string::npos) << text;
  EXPECT_NE(text.find("Couldn't load zo_gra"), std::string::npos) << text; // the level's track
  EXPECT_EQ(g.marker_cell_y(), 1); // the level is played with the pictures it had
}

TEST(BoardDraw, TitleShowsTheLevelPictureAndTheFadesBringTheBoardIn) {
  setup s;
  s.levels = {{37, open_level()}};
  play_game g(s);
  g.start(37, false);
  ASSERT_TRUE(g.driver.run_until([] { return phase == "faza2"; }, 30));
  EXPECT_EQ(g.driver.pixel(2, 2), on_screen(LEVEL_PIC));
  EXPECT_EQ(g.driver.pixel(310, 230), on_screen(LEVEL_PIC));
  g.skip_intro();
  EXPECT_EQ(cell_centre(g, 1, 0), on_screen(tile_colour(8, 4)));
  EXPECT_EQ(g.driver.pixel(300, 120), on_screen(GAME_STRIP));
}

TEST(BoardDraw, BadScreenShowsItsPicture) {
  setup s;
  s.levels = {{1, {"S9........", "..........", "..........", "..........", "..........",
                   "..........", "..........", "..........", "..........", ".........G"}}};
  play_game g(s);
  g.start();
  g.driver.key_press(SDLK_RIGHT);
  ASSERT_TRUE(g.driver.run_until([] { return phase == "faza2" && state == "bad"; }, 30));
  g.driver.step();
  EXPECT_EQ(g.driver.pixel(100, 100), on_screen(BAD_PIC));
}

} // namespace
