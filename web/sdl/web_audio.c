/* The media layer's audio driver in the browser: no thread of its own. The page's audio node asks
   for the next block of samples whenever it needs one (web_sdl_audio_fill), and the mixer's
   callback fills it as the desktop's audio thread would. Samples reach the page as signed 16-bit
   little-endian values at the rate the game asked for; the page converts them for Web Audio.
   It takes the dummy driver's place in the media layer's list of drivers. */
#include <emscripten.h>

#include "SDL_audio.h"
#include "SDL_audio_c.h"
#include "SDL_sysaudio.h"

/* The driver's functions name their device "this", as the media layer's own drivers do. */
#undef _THIS
#define _THIS SDL_AudioDevice *this

struct SDL_PrivateAudioData {
	Uint8 *mixbuf;
	/* The device's format and the mixer's callback: the media layer's own record of them, which it
	   hands to OpenAudio to be filled in. */
	SDL_AudioSpec *format;
};

/* The device that is open, for the page's requests; none while closed. */
static SDL_AudioDevice *playing;

static int WEBAUD_OpenAudio(_THIS, SDL_AudioSpec *wanted)
{
	int opened;
	if (wanted->channels != 1) wanted->channels = 2;
	wanted->format = AUDIO_S16LSB;
	SDL_CalculateAudioSpec(wanted);
	this->hidden->format = wanted;
	this->hidden->mixbuf = (Uint8 *)SDL_malloc(wanted->size);
	if (!this->hidden->mixbuf) {
		SDL_OutOfMemory();
		return -1;
	}
	SDL_memset(this->hidden->mixbuf, wanted->silence, wanted->size);
	opened = EM_ASM_INT({ return Module.kelvaroPage.openAudio($0, $1, $2); }, wanted->freq, wanted->channels,
	                    wanted->samples);
	if (!opened) {
		SDL_free(this->hidden->mixbuf);
		this->hidden->mixbuf = NULL;
		SDL_SetError("this browser offers no Web Audio");
		return -1;
	}
	playing = this;
	return 1; /* no audio thread: the page pulls the samples */
}

static void WEBAUD_CloseAudio(_THIS)
{
	EM_ASM({ Module.kelvaroPage.closeAudio(); });
	if (playing == this) playing = NULL;
	SDL_free(this->hidden->mixbuf);
	this->hidden->mixbuf = NULL;
}

/* One block of the device's samples for the page: the mixer's output, silence while paused, or
   nothing (a null pointer) when no device is open. Converted as the audio thread converts when
   the game asked for another format than the page plays. */
EMSCRIPTEN_KEEPALIVE Uint8 *web_sdl_audio_fill(void)
{
	SDL_AudioDevice *audio = playing;
	SDL_AudioSpec *format;
	Uint8 *out;
	if (!audio || !audio->enabled || !audio->hidden->mixbuf || !audio->hidden->format) return NULL;
	format = audio->hidden->format;
	out = audio->hidden->mixbuf;
	if (audio->paused) {
		SDL_memset(out, format->silence, format->size);
		return out;
	}
	/* As the desktop's audio thread does it: silence first, the mixer's callback over it. */
	SDL_LockAudio();
	if (audio->convert.needed) {
		SDL_memset(audio->convert.buf, audio->convert.src_format == AUDIO_U8 ? 0x80 : 0, audio->convert.len);
		format->callback(format->userdata, audio->convert.buf, audio->convert.len);
		SDL_ConvertAudio(&audio->convert);
		SDL_memcpy(out, audio->convert.buf, audio->convert.len_cvt < (int)format->size
		                                         ? audio->convert.len_cvt : (int)format->size);
	} else {
		SDL_memset(out, format->silence, format->size);
		format->callback(format->userdata, out, format->size);
	}
	SDL_UnlockAudio();
	return out;
}

static int WEBAUD_Available(void) { return 1; }

static void WEBAUD_DeleteDevice(SDL_AudioDevice *device)
{
	SDL_free(device->hidden);
	SDL_free(device);
}

static SDL_AudioDevice *WEBAUD_CreateDevice(int devindex)
{
	SDL_AudioDevice *this = (SDL_AudioDevice *)SDL_calloc(1, sizeof(SDL_AudioDevice));
	if (this) this->hidden = (struct SDL_PrivateAudioData *)SDL_calloc(1, sizeof(struct SDL_PrivateAudioData));
	if (!this || !this->hidden) {
		SDL_OutOfMemory();
		SDL_free(this);
		return NULL;
	}
	this->OpenAudio = WEBAUD_OpenAudio;
	this->CloseAudio = WEBAUD_CloseAudio;
	this->free = WEBAUD_DeleteDevice;
	return this;
}

AudioBootStrap DUMMYAUD_bootstrap = {"webaudio", "the page's Web Audio", WEBAUD_Available, WEBAUD_CreateDevice};
