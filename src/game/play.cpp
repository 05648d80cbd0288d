// STUB: replaced by the play screen work.
#include "game/play.h"
int title_timer;
void start_level() {}
void setup_level() {}
void play_frame() {}
void reveal_backdrop() {}
void reveal_board() {}
void enter_ending() {}
void enter_bad() {}
void bad_frame() {}
void connect_rules_events() {}
