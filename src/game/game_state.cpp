// The game's one level set and board.
#include "game/game_state.h"

level_store levels;
board_state game;
