// The frame clock: frames start on a fixed grid of ticks; a late frame restarts the grid.
#include "core/clock.h"

#include <SDL/SDL.h>

namespace {
int frame_ms = 50;
int frame_rate = 20;
uint32_t next_deadline;

uint32_t sdl_ticks() { return SDL_GetTicks(); }
void sdl_sleep(uint32_t ms) { SDL_Delay(ms); }
clock_source source = {sdl_ticks, sdl_sleep};
} // namespace

clock_source clock_default_source() { return {sdl_ticks, sdl_sleep}; }
void clock_set_source(clock_source s) { source = s; }
uint32_t clock_deadline() { return next_deadline; }

void clock_set_period(int ms) {
  if (ms < 1) ms = 1; // a zero period would divide by zero; the game always passes 50
  frame_ms = ms;
  frame_rate = static_cast<int>(1000.0f / static_cast<float>(ms));
}

void clock_start() { next_deadline = source.ticks() + static_cast<uint32_t>(frame_ms); }

void clock_wait() {
  uint32_t now = source.ticks();
  uint32_t period = static_cast<uint32_t>(frame_ms);
  // The difference, not the ticks themselves, is compared: the counter wraps after 49.7 days,
  // and a deadline just past the wrap is still ahead of a tick just before it.
  const int32_t ahead = static_cast<int32_t>(next_deadline - now);
  if (ahead <= 0) { // late: no sleep, the lost time is not made up
    next_deadline = now + period;
    return;
  }
  uint32_t remaining = static_cast<uint32_t>(ahead);
  if (remaining > period) { // the deadline is too far ahead: the tick counter jumped back
    next_deadline = now + period;
    source.sleep(period);
  } else {
    next_deadline += period;
    source.sleep(remaining);
  }
}

int clock_rate() { return frame_rate; }
