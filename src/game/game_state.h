// The game's one board and level set, shared by the play screen, board drawing and controls.
#pragma once
#include "game/rules/rules.h"

extern level_store levels;
extern board_state game;
