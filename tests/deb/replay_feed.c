/* Plays a recorded replay's input into the installed, unmodified game. Loaded with LD_PRELOAD,
 * it stands in for SDL_PollEvent, which the game calls once in every main-loop pass: so it counts
 * the passes, and just before pass F puts the events recorded for frame F into the media layer's
 * queue, as the test driver does. Before the replay's last frame it saves the screen (to
 * $KELVARO_FEED_SHOT, if set) and asks the window to close, which ends the game as a player's
 * close button does. The game runs at its own pace; only its input comes from the file.
 *   LD_PRELOAD=replay_feed.so KELVARO_FEED_REPLAY=file.replay kelvaro */
#ifndef _GNU_SOURCE
#define _GNU_SOURCE /* RTLD_NEXT */
#endif
#include <SDL/SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { max_events = 4096 };

static struct {
  int frame;
  SDL_Event event;
} events[max_events];
static int event_count, next_event, end_frame = -1, frame;
static int (*real_poll)(SDL_Event*);

static void fail(const char* what, int line) {
  fprintf(stderr, "replay_feed: %s (line %d)\n", what, line);
  exit(3);
}

/* The replay format of docs/replays.md, without the saved files: this plays from a fresh
 * player's folder, so a replay that starts from opt.tll or cont.tll is refused. */
static void load(const char* path) {
  FILE* f = path ? fopen(path, "r") : NULL;
  if (!f) fail("KELVARO_FEED_REPLAY names no readable replay", 0);
  char text[256];
  for (int line = 1; fgets(text, sizeof text, f); line++) {
    char word[32] = "", kind[32] = "";
    int at = 0, a = 0, b = 0;
    if (sscanf(text, "%31s", word) != 1 || word[0] == '#') continue;
    if (!strcmp(word, "options") || !strcmp(word, "cont")) fail("saved files are not fed", line);
    if (!strcmp(word, "end") && sscanf(text, "end %d", &end_frame) != 1) fail("bad end", line);
    if (strcmp(word, "event")) continue; /* header, media, levels, seed, check: not input */
    int fields = sscanf(text, "event %d %31s %d %d", &at, kind, &a, &b);
    if (fields < 2 || event_count == max_events) fail("bad event", line);
    if (event_count && at < events[event_count - 1].frame) fail("events out of order", line);
    SDL_Event e;
    memset(&e, 0, sizeof e);
    if (!strcmp(kind, "key_down") || !strcmp(kind, "key_up")) {
      const int down = kind[4] == 'd';
      e.type = e.key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.sym = (SDLKey)a;
    } else if (!strcmp(kind, "button_down") || !strcmp(kind, "button_up")) {
      const int down = kind[7] == 'd';
      e.type = e.jbutton.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
      e.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
      e.jbutton.button = (Uint8)a;
    } else if (!strcmp(kind, "mouse_down") || !strcmp(kind, "mouse_up")) {
      const int down = kind[6] == 'd';
      if (fields < 4) fail("bad mouse event", line);
      e.type = e.button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = (Uint16)a;
      e.button.y = (Uint16)b;
    } else if (!strcmp(kind, "quit")) {
      e.type = SDL_QUIT;
    } else {
      fail("unknown event", line);
    }
    events[event_count].frame = at;
    events[event_count].event = e;
    event_count++;
  }
  fclose(f);
  if (end_frame < 0) fail("the replay has no end", 0);
}

int SDL_PollEvent(SDL_Event* event) {
  if (!real_poll) {
    real_poll = (int (*)(SDL_Event*))dlsym(RTLD_NEXT, "SDL_PollEvent");
    if (!real_poll) fail("no SDL_PollEvent to stand in for", 0);
    load(getenv("KELVARO_FEED_REPLAY"));
  }
  for (; next_event < event_count && events[next_event].frame <= frame; next_event++)
    SDL_PushEvent(&events[next_event].event);
  if (frame == end_frame) {
    const char* shot = getenv("KELVARO_FEED_SHOT");
    if (shot && *shot && SDL_SaveBMP(SDL_GetVideoSurface(), shot) != 0) fail("the screen was not saved", 0);
    SDL_Event quit;
    memset(&quit, 0, sizeof quit);
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    fprintf(stderr, "replay_feed: %d events fed, window closed at frame %d\n", next_event, frame);
  }
  frame++;
  return real_poll(event);
}
