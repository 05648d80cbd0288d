// Running text broken into lines between two x bounds; two spaces force a line break.
#pragma once

class font;

void print_paragraph(font& f, const char* text, int row_step, int mode, int a, int b);
