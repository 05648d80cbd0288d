// STUB: replaced by the graphics work.
#include "gfx/sprite.h"
sprite::~sprite() {}
int sprite::Load(const char*, const char*, unsigned char, unsigned char) { return -1; }
void sprite::Blit() {}
void sprite::ChooseBlit(int) {}
void sprite::BlitPart(int, int, int, int) {}
void sprite::Alpha(int) {}
void sprite::Free() {}
