// Loading every picture, font, sound and the first music track.
#pragma once

void load_assets();
void load_graphics();
