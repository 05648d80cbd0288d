// STUB: replaced by the play screen work.
#include "game/particles.h"
particles bursts[5];
int burst_timer[5];
particles::~particles() {}
void spawn_burst(int, int) {}
void run_bursts() {}
void tick_bursts() {}
void clear_bursts() {}
