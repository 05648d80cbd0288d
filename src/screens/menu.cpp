// STUB: replaced by the screens work.
#include "screens/screens.h"
#include "core/globals.h"
void enter_menu() { phase = "faza1"; state = "intro"; }
void menu_frame() {}
void menu_items() {}
void new_game_question() {}
void enter_options() {}
void options_frame() {}
void options_items() {}
void enter_howtoplay() {}
void howtoplay_frame() {}
void help_page_1() {}
void help_page_2() {}
void help_page_3() {}
void enter_credits() {}
void credits_frame() {}
void draw_credits() {}
void ending_frame() {}
