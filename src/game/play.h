// The play screen ("gra"), the "bad" screen and the way into the ending.
#pragma once

extern int title_timer;
// The tracks a level start picks from; the first plays on for every later level once picked.
const int level_track_count = 5;
extern const char* const level_tracks[level_track_count];

void start_level();
void setup_level();
void play_frame();
void reveal_backdrop();
void reveal_board();
void enter_ending();
void enter_bad();
void bad_frame();
// Connects the rules' step sound and bursts to the game's sound and particles.
void connect_rules_events();
