// STUB: replaced by the text work.
#include "text/paragraph.h"
void print_paragraph(font&, const char*, int, int, int, int) {}
