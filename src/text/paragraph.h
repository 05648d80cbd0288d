// Running text broken into lines between two x bounds; two spaces force a line break.
#pragma once

class font;

void print_paragraph(font& f, const char* text, int row_step, int mode, int a, int b);

// The call that prints each line of a paragraph (font::Print); tests put their own in to see
// the lines.
extern void (*paragraph_line_printer)(font& f, const char* line, int mode, int a, int b);
