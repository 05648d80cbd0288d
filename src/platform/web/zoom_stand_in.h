// The zoom the browser build uses in place of the zoom library, which the page does not have.
#pragma once

struct SDL_Surface;

// What the zoom library's zoomSurface(src, zoom_x, zoom_y, SMOOTHING_OFF) makes: a new picture of
// the rounded size (at least 1 x 1), 32 bits in the source's colour order (other sources widened
// to RGBA first; 8-bit pictures stay 8-bit with their palette and key), two spare rows below its
// height, negative factors mirroring, each pixel the source pixel the library's fixed-point steps
// land on, and source alpha switched on. Null when the source is null or memory runs out.
SDL_Surface* zoom_nearest(SDL_Surface* src, double zoom_x, double zoom_y);
