// The image and zoom libraries' functions that the game calls, for the browser build, which has
// neither library: BMP pictures through the media layer's own reader (JPEG and PNG are decoded
// by their libraries in the game itself) and the zoom without smoothing (the only zoom the game
// asks for).
#include <SDL/SDL.h>
#include <SDL/SDL_image.h>
#include <SDL/SDL_rotozoom.h>

#include "platform/web/zoom_stand_in.h"

extern "C" {
SDL_Surface* IMG_LoadBMP_RW(SDL_RWops* src) { return SDL_LoadBMP_RW(src, 0); }

SDL_Surface* zoomSurface(SDL_Surface* src, double zoomx, double zoomy, int smooth) {
  if (smooth) {
    SDL_SetError("the browser build zooms without smoothing only");
    return nullptr;
  }
  return zoom_nearest(src, zoomx, zoomy);
}
}
