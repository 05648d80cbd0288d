/* The media layer's video driver in the browser: the screen is a surface in memory, in the very
   format the game asks for (16 bits, 5-6-5), and every update converts it with the media layer's
   own blitter into RGBA bytes that the page puts into its canvas. Keys, the mouse and touches
   arrive from the page through the entry points at the end, as a desktop driver would post them.
   It takes the dummy driver's place in the media layer's list of drivers. */
#include <emscripten.h>

#include "SDL_video.h"
#include "SDL_mouse.h"
#include "SDL_sysvideo.h"
#include "SDL_pixels_c.h"
#include "SDL_cursor_c.h"
#include "SDL_events_c.h"

/* The driver's functions name their device "this", as the media layer's own drivers do. */
#undef _THIS
#define _THIS SDL_VideoDevice *this

struct SDL_PrivateVideoData {
	Uint8 *buffer;
	SDL_Surface *rgba; /* the canvas's bytes: R, G, B, A in memory order */
};

/* The media layer asks for a cursor image; the page shows its own arrow instead of one drawn
   into the game's pixels, so a cursor is only a token. */
struct WMcursor {
	int unused;
};

static int WEB_VideoInit(_THIS, SDL_PixelFormat *vformat)
{
	/* The canvas holds 32-bit colour. */
	vformat->BitsPerPixel = 32;
	vformat->BytesPerPixel = 4;
	vformat->Rmask = 0x000000ff;
	vformat->Gmask = 0x0000ff00;
	vformat->Bmask = 0x00ff0000;
	return 0;
}

static SDL_Rect **WEB_ListModes(_THIS, SDL_PixelFormat *format, Uint32 flags)
{
	return (SDL_Rect **)-1; /* any size: the page sizes its canvas to the mode */
}

static void free_mode(_THIS)
{
	if (this->hidden->rgba) SDL_FreeSurface(this->hidden->rgba);
	this->hidden->rgba = NULL;
	SDL_free(this->hidden->buffer);
	this->hidden->buffer = NULL;
}

static SDL_Surface *WEB_SetVideoMode(_THIS, SDL_Surface *current, int width, int height, int bpp,
                                     Uint32 flags)
{
	int bytes = (bpp + 7) / 8;
	free_mode(this);
	this->hidden->buffer = SDL_malloc((size_t)width * height * bytes);
	this->hidden->rgba = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x000000ff,
	                                          0x0000ff00, 0x00ff0000, 0xff000000);
	if (!this->hidden->buffer || !this->hidden->rgba) {
		free_mode(this);
		SDL_SetError("Couldn't allocate buffer for requested mode");
		return NULL;
	}
	SDL_memset(this->hidden->buffer, 0, (size_t)width * height * bytes);
	if (!SDL_ReallocFormat(current, bpp, 0, 0, 0, 0)) {
		free_mode(this);
		return NULL;
	}
	current->flags = flags & SDL_FULLSCREEN;
	current->w = width;
	current->h = height;
	current->pitch = (Uint16)(width * bytes);
	current->pixels = this->hidden->buffer;
	EM_ASM({ Module.kelvaroPage.setMode($0, $1, $2); }, width, height, (flags & SDL_FULLSCREEN) ? 1 : 0);
	return current;
}

static void WEB_UpdateRects(_THIS, int numrects, SDL_Rect *rects)
{
	SDL_Surface *rgba = this->hidden->rgba;
	SDL_Surface *screen = this->screen;
	int i;
	if (!rgba || !screen || numrects <= 0) return;
	for (i = 0; i < numrects; i++) {
		SDL_Rect area = rects[i];
		SDL_LowerBlit(screen, &area, rgba, &area);
	}
	EM_ASM({ Module.kelvaroPage.present($0, $1, $2, $3); }, rgba->pixels, rgba->w, rgba->h, rgba->pitch);
}

static int WEB_SetColors(_THIS, int firstcolor, int ncolors, SDL_Color *colors)
{
	return 1;
}

static void WEB_VideoQuit(_THIS)
{
	if (this->screen && this->screen->pixels == this->hidden->buffer) this->screen->pixels = NULL;
	free_mode(this);
}

static int WEB_AllocHWSurface(_THIS, SDL_Surface *surface) { return -1; }
static void WEB_FreeHWSurface(_THIS, SDL_Surface *surface) {}
static int WEB_LockHWSurface(_THIS, SDL_Surface *surface) { return 0; }
static void WEB_UnlockHWSurface(_THIS, SDL_Surface *surface) {}

static void WEB_SetCaption(_THIS, const char *title, const char *icon)
{
	if (title) EM_ASM({ document.title = UTF8ToString($0); }, title);
}

static WMcursor *WEB_CreateWMCursor(_THIS, Uint8 *data, Uint8 *mask, int w, int h, int hot_x, int hot_y)
{
	return (WMcursor *)SDL_calloc(1, sizeof(WMcursor));
}

static void WEB_FreeWMCursor(_THIS, WMcursor *cursor) { SDL_free(cursor); }

static int WEB_ShowWMCursor(_THIS, WMcursor *cursor)
{
	EM_ASM({ Module.kelvaroPage.showCursor($0); }, cursor ? 1 : 0);
	return 1;
}

static void WEB_InitOSKeymap(_THIS) {}
static void WEB_PumpEvents(_THIS) {} /* the page posts events as they happen */

static int WEB_Available(void) { return 1; }

static void WEB_DeleteDevice(SDL_VideoDevice *device)
{
	SDL_free(device->hidden);
	SDL_free(device);
}

static SDL_VideoDevice *WEB_CreateDevice(int devindex)
{
	SDL_VideoDevice *device = (SDL_VideoDevice *)SDL_calloc(1, sizeof(SDL_VideoDevice));
	if (device) device->hidden = (struct SDL_PrivateVideoData *)SDL_calloc(1, sizeof(struct SDL_PrivateVideoData));
	if (!device || !device->hidden) {
		SDL_OutOfMemory();
		SDL_free(device);
		return NULL;
	}
	device->VideoInit = WEB_VideoInit;
	device->ListModes = WEB_ListModes;
	device->SetVideoMode = WEB_SetVideoMode;
	device->SetColors = WEB_SetColors;
	device->UpdateRects = WEB_UpdateRects;
	device->VideoQuit = WEB_VideoQuit;
	device->AllocHWSurface = WEB_AllocHWSurface;
	device->LockHWSurface = WEB_LockHWSurface;
	device->UnlockHWSurface = WEB_UnlockHWSurface;
	device->FreeHWSurface = WEB_FreeHWSurface;
	device->SetCaption = WEB_SetCaption;
	device->CreateWMCursor = WEB_CreateWMCursor;
	device->FreeWMCursor = WEB_FreeWMCursor;
	device->ShowWMCursor = WEB_ShowWMCursor;
	device->InitOSKeymap = WEB_InitOSKeymap;
	device->PumpEvents = WEB_PumpEvents;
	device->free = WEB_DeleteDevice;
	return device;
}

VideoBootStrap DUMMY_bootstrap = {"web", "the page's canvas", WEB_Available, WEB_CreateDevice};

/* Entry points for the page's event handlers. Before the video subsystem runs, the media layer's
   event queue is closed and these post nothing. */

EMSCRIPTEN_KEEPALIVE void web_sdl_key(int down, int sym)
{
	SDL_keysym key;
	if (sym <= SDLK_FIRST || sym >= SDLK_LAST) return;
	SDL_memset(&key, 0, sizeof key);
	key.sym = (SDLKey)sym;
	key.scancode = (Uint8)sym;
	SDL_PrivateKeyboard(down ? SDL_PRESSED : SDL_RELEASED, &key);
}

EMSCRIPTEN_KEEPALIVE void web_sdl_pointer_move(int x, int y)
{
	SDL_PrivateMouseMotion(0, 0, (Sint16)x, (Sint16)y);
}

EMSCRIPTEN_KEEPALIVE void web_sdl_pointer_button(int down, int button, int x, int y)
{
	SDL_PrivateMouseMotion(0, 0, (Sint16)x, (Sint16)y);
	SDL_PrivateMouseButton(down ? SDL_PRESSED : SDL_RELEASED, (Uint8)button, (Sint16)x, (Sint16)y);
}

/* Losing the page's focus lets go of every key, as a desktop window does; the keys' releases are
   never seen by the page. */
EMSCRIPTEN_KEEPALIVE void web_sdl_focus(int gained)
{
	if (!gained) SDL_ResetKeyboard();
	SDL_PrivateAppActive((Uint8)(gained ? 1 : 0), SDL_APPINPUTFOCUS | SDL_APPMOUSEFOCUS);
}
