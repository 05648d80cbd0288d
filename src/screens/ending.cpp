// The ending after the last level: four pictures built up by cross-fades, two holds, then the
// menu. It always plays its transitions, whatever the fade option says.
#include "core/globals.h"
#include "core/input.h"
#include "core/settings.h"
#include "gfx/display.h"
#include "gfx/fade.h"
#include "gfx/sprite.h"
#include "screens/screens.h"

int wait_frames;

namespace {

// Hold length: the hold ends in the frame the count passes this, 91 frames after it began.
const int hold_limit = 90;

// A: end1, end2 at the left and again at the right; B and C add end3 or end4 on top.
void draw_composition(int top) {
  pic_end[0].Blit();
  pic_end[1].x = 0;
  pic_end[1].y = 0;
  pic_end[1].Blit();
  pic_end[1].x = static_cast<float>(ending_right_x());
  pic_end[1].Blit();
  if (top >= 0) pic_end[top].Blit();
}

void start_composition(int top) {
  screen_screen2(0);
  draw_composition(top);
  screen_screen2(1);
  screen2_screen(0);
  screen_fade.frames = fps / 2;
  screen_fade.type = 1;
  screen_fade.start();
}

bool player_pressed() { return input.last_pressed > 0 || input.pointer_down == 1; }

// One frame of a hold: on to the next phase after the time or at any press.
void hold(const char* next) {
  wait_frames++;
  if (wait_frames > hold_limit) phase = next;
  if (player_pressed()) phase = next;
}

} // namespace

int ending_right_x() {
  const int s = scale;
  int x = 224 * s;
  if (screen_height() == 600) x = 800 - 16 * s;
  if (screen_width() == 320) x = 320 - 13 * s;
  if (screen_height() == 220) x = 164;
  return x;
}

void ending_frame() {
  screen_fade.maluj();

  if (phase == "faza1") {
    if (screen_fade.finished == 1) phase = "faza2";
  } else if (phase == "faza2") {
    phase = "faza3";
    start_composition(-1);
  } else if (phase == "faza3") {
    if (screen_fade.finished == 1) phase = "faza4";
  } else if (phase == "faza4") {
    phase = "faza5";
    start_composition(2);
  } else if (phase == "faza5") {
    wait_frames = 0;
    if (screen_fade.finished == 1) phase = "faza6";
  } else if (phase == "faza6") {
    hold("faza7");
  } else if (phase == "faza7") {
    input.reset(); // the second hold waits for a new press
    phase = "faza8";
    start_composition(3);
  } else if (phase == "faza8") {
    wait_frames = 0;
    if (screen_fade.finished == 1) phase = "faza9";
  } else if (phase == "faza9") {
    hold("faza10");
  } else if (phase == "faza10") {
    if (screen_fade.finished == 1) enter_menu();
  }
  flip();
}
