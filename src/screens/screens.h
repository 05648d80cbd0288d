// Enter operations and frame handlers of the menu, options, how to play, credits and ending.
#pragma once

void enter_menu();
void menu_frame();
void menu_items();
void new_game_question();

void enter_options();
void options_frame();
void options_items();

void enter_howtoplay();
void howtoplay_frame();
void help_page_1();
void help_page_2();
void help_page_3();

void enter_credits();
void credits_frame();
void draw_credits();

void ending_frame();

// Frames counted by the ending's two holds.
extern int wait_frames;

// The eight lines of the credits, as the screen prints them.
extern const char* const credits_lines[8];

// The x of the new-game question's "YES" and the ending's right-hand copy of "end2.jpg" for the
// layout in use.
int question_yes_x();
int ending_right_x();
