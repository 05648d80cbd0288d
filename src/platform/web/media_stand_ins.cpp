// The image and zoom libraries' functions that the game calls, for the browser build, which has
// neither library: BMP and JPEG pictures (the formats the game ships) and the zoom without
// smoothing (the only zoom the game asks for). The other formats' checks answer "no": such
// pictures are refused by the loader.
#include <SDL/SDL.h>
#include <SDL/SDL_image.h>
#include <SDL/SDL_rotozoom.h>

#include "platform/web/image_stand_in.h"
#include "platform/web/zoom_stand_in.h"

extern "C" {
SDL_Surface* IMG_Load_RW(SDL_RWops* src, int freesrc) { return load_picture(src, freesrc); }
SDL_Surface* IMG_Load(const char* file) { return load_picture(SDL_RWFromFile(file, "rb"), 1); }
SDL_Surface* IMG_LoadBMP_RW(SDL_RWops* src) { return SDL_LoadBMP_RW(src, 0); }
int IMG_isGIF(SDL_RWops*) { return 0; }
int IMG_isPCX(SDL_RWops*) { return 0; }
int IMG_isLBM(SDL_RWops*) { return 0; }
int IMG_isPNM(SDL_RWops*) { return 0; }
int IMG_isTIF(SDL_RWops*) { return 0; }
int IMG_isXCF(SDL_RWops*) { return 0; }
int IMG_isXPM(SDL_RWops*) { return 0; }
int IMG_isXV(SDL_RWops*) { return 0; }
int IMG_isICO(SDL_RWops*) { return 0; }
int IMG_isCUR(SDL_RWops*) { return 0; }
int IMG_isWEBP(SDL_RWops*) { return 0; }

SDL_Surface* zoomSurface(SDL_Surface* src, double zoomx, double zoomy, int smooth) {
  if (smooth) {
    SDL_SetError("the browser build zooms without smoothing only");
    return nullptr;
  }
  return zoom_nearest(src, zoomx, zoomy);
}
}
