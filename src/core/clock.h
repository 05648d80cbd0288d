// The frame clock: a fixed grid of frame deadlines on the media layer's millisecond ticks.
#pragma once
#include <cstdint>

void clock_set_period(int ms);
void clock_start();
void clock_wait();
// For a caller that is called back instead of sleeping (the browser's frame callback): true when
// the current frame's deadline has come, and the next deadline is then set as clock_wait sets it
// after its sleep. False, and nothing changes, while the deadline lies ahead.
bool clock_due();
int clock_rate();

// The seam through which the clock reads ticks and sleeps; tests put a fake clock here.
struct clock_source {
  uint32_t (*ticks)();
  void (*sleep)(uint32_t ms);
};
void clock_set_source(clock_source source);
clock_source clock_default_source();
uint32_t clock_deadline(); // the current frame's deadline, for tests
