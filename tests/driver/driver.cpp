// The headless test driver: the real game under SDL's dummy drivers, stepped pass by pass on a
// virtual clock, with input injected at chosen frames.
#include "driver.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "app/app.h"
#include "core/clock.h"
#include "core/globals.h"
#include "core/input.h"
#include "gfx/display.h"

namespace fs = std::filesystem;

namespace kelvaro_test {

namespace {
// Time starts at 1000 ms and moves only when the installed clock source is asked to sleep. Each
// pass therefore sees time advance by exactly what the game meant to wait, and no real time
// passes.
uint32_t virtual_now = 1000;
uint32_t virtual_ticks() { return virtual_now; }
void virtual_sleep(uint32_t ms) { virtual_now += ms; }

// A model of which keys and buttons the media layer counts as held, built only from the events the
// driver delivers; the model_ functions answer the media layer's held queries from these sets.
std::set<int> held_keys, held_pointer_buttons, held_pad_buttons;
bool model_key(int sym) { return held_keys.count(sym) > 0; }
bool model_pointer(int button) { return held_pointer_buttons.count(button) > 0; }
bool model_pad(int button) { return held_pad_buttons.count(button) > 0; }
} // namespace

// A down event inserts the key or button and an up event erases it. A repeated down, or an up for
// something not held, leaves the set unchanged, and any other event type is ignored.
void note_pushed(const SDL_Event& e) {
  switch (e.type) {
  case SDL_KEYDOWN: held_keys.insert(e.key.keysym.sym); break;
  case SDL_KEYUP: held_keys.erase(e.key.keysym.sym); break;
  case SDL_MOUSEBUTTONDOWN: held_pointer_buttons.insert(e.button.button); break;
  case SDL_MOUSEBUTTONUP: held_pointer_buttons.erase(e.button.button); break;
  case SDL_JOYBUTTONDOWN: held_pad_buttons.insert(e.jbutton.button); break;
  case SDL_JOYBUTTONUP: held_pad_buttons.erase(e.jbutton.button); break;
  default: break;
  }
}

// All three sets are cleared before being hooked in as media_layer_held, so a new driver starts
// with nothing held even if an earlier test left keys down.
void install_held_model() {
  held_keys.clear();
  held_pointer_buttons.clear();
  held_pad_buttons.clear();
  media_layer_held = {model_key, model_pointer, model_pad};
}

// mkdtemp fills in the XXXXXX in place, so the pattern must be a writable array; root keeps the
// path it made.
game_folder::game_folder(const std::string& media_source, bool copy) {
  char pattern[] = "/tmp/kelvaro-test-XXXXXX";
  char* made = mkdtemp(pattern);
  if (!made) throw std::runtime_error("mkdtemp failed");
  root = made;
  fs::path media = fs::path(root) / "media";
  if (media_source.empty()) {
    fs::create_directory(media);
  } else if (copy) {
    // Copying lets a test write into media/ without touching the source set.
    fs::copy(media_source, media, fs::copy_options::recursive);
    // A developer's own saves in the source set must not leak into a test.
    fs::remove(media / "opt.tll");
    fs::remove(media / "cont.tll");
  } else {
    // A symlink means writes go straight into the source folder. The target is made absolute
    // because a relative target would be resolved from the link's own folder.
    fs::create_directory_symlink(fs::absolute(media_source), media);
  }
}

game_folder::~game_folder() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  fs::remove_all(root, ignored);
}

void game_folder::write(const std::string& name, const std::string& bytes) const {
  // trunc replaces any earlier file, and binary keeps the bytes unchanged; a file that cannot be
  // opened is skipped without any report.
  std::ofstream out(media() + name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string game_folder::read(const std::string& name) const {
  std::ifstream in(media() + name, std::ios::binary);
  // A missing file and an empty file both give "".
  if (!in) return "";
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool game_folder::exists(const std::string& name) const { return fs::exists(media() + name); }

// "desktop" maps to media/ at the source root and any other name to media-sets/<name>; nothing
// checks that the folder exists.
std::string media_set(const std::string& name) {
  std::string source = KELVARO_SOURCE_DIR;
  if (name == "desktop") return source + "/media";
  return source + "/media-sets/" + name;
}

game_driver::game_driver() {
  // The last argument 0 keeps any value already in the environment. These must be set before
  // app_startup starts SDL.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  install_held_model();
}

game_driver::~game_driver() { stop(); }

int game_driver::start(const std::string& folder, unsigned seed) {
  char cwd[4096];
  // If getcwd fails, old_cwd stays empty and stop then leaves the working folder where it is.
  if (getcwd(cwd, sizeof cwd)) old_cwd = cwd;
  // On a failed chdir the game is not started and started stays false, so stop does nothing.
  if (chdir(folder.c_str()) != 0) return 1;
  // The virtual clock is installed before app_startup, so startup's timing runs on virtual time
  // too.
  clock_set_source({virtual_ticks, virtual_sleep});
  int result = app_startup("kelvaro");
  started = true;
  // Seeding after app_startup makes the seed decide rand() from the first pass on, whatever
  // startup did with it.
  std::srand(seed);
  frame_no = 0;
  // Events queued before start are dropped.
  pending.clear();
  return result;
}

void game_driver::stop() {
  // The started guard makes a second call a no-op, so the destructor after an explicit stop does
  // not shut down twice.
  if (!started) return;
  started = false;
  app_shutdown();
  if (!old_cwd.empty() && chdir(old_cwd.c_str()) != 0) {
    // the test goes on from wherever it is
  }
}

bool game_driver::running() const { return ::running != 0; }

void game_driver::step(int frames) {
  for (int i = 0; i < frames; i++) {
    // frame_no stops advancing here, so frame() reports the pass at which the loop ended.
    if (!::running) return; // the real loop has ended
    // upper_bound gives every event due at or before this frame. An event queued for a frame
    // already past is delivered now rather than lost. Example: at frame_no 3 with events at 2, 3
    // and 5, the first two are delivered and 5 is kept.
    auto last = pending.upper_bound(frame_no);
    for (auto it = pending.begin(); it != last; ++it) {
      SDL_Event e = it->second.event;
      // Every due event updates the held model, but a lost one never reaches SDL's queue.
      note_pushed(e);
      if (!it->second.lost) SDL_PushEvent(&e);
    }
    pending.erase(pending.begin(), last);
    main_loop_pass();
    frame_no++;
  }
}

void game_driver::push(const SDL_Event& event, int at_frame) {
  // A negative at_frame means the current frame_no, which the next step delivers. Events for the
  // same frame keep their insertion order in the multimap.
  pending.emplace(at_frame < 0 ? frame_no : at_frame, queued{event, false});
}

static SDL_Event key_event(Uint8 type, int sym, int mod = 0) {
  SDL_Event e{};
  e.type = type;
  // SDL_Event is a union whose members all begin with the type byte, so this repeats e.type.
  e.key.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = static_cast<SDLKey>(sym);
  e.key.keysym.mod = static_cast<SDLMod>(mod);
  return e;
}

void game_driver::key_down(int sym, int at_frame, int mod) { push(key_event(SDL_KEYDOWN, sym, mod), at_frame); }

void game_driver::key_up_lost(int sym, int at_frame) {
  // Marked lost: step records the release in the held model but never pushes it.
  pending.emplace(at_frame < 0 ? frame_no : at_frame, queued{key_event(SDL_KEYUP, sym), true});
}

void game_driver::motion(int n, int at_frame) {
  // All n events land in the same frame. Positions cycle through i % 200 and i % 150 so that they
  // vary.
  for (int i = 0; i < n; i++) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<Uint16>(100 + i % 200);
    e.motion.y = static_cast<Uint16>(100 + i % 150);
    e.motion.xrel = 1;
    push(e, at_frame);
  }
}

void game_driver::key_up(int sym, int at_frame) { push(key_event(SDL_KEYUP, sym), at_frame); }

void game_driver::key_press(int sym, int hold_frames, int at_frame) {
  // The frame is resolved once so the up is counted from the same frame as the down. A hold below
  // 1 becomes 1, so the up always comes at least one pass later: at frame_no 10 with a hold of 3,
  // the down is at 10 and the up at 13.
  int at = at_frame < 0 ? frame_no : at_frame;
  key_down(sym, at);
  key_up(sym, at + (hold_frames < 1 ? 1 : hold_frames));
}

void game_driver::button_down(int button, int at_frame) {
  SDL_Event e{};
  e.type = SDL_JOYBUTTONDOWN;
  e.jbutton.type = SDL_JOYBUTTONDOWN;
  e.jbutton.button = static_cast<Uint8>(button);
  e.jbutton.state = SDL_PRESSED;
  push(e, at_frame);
}

void game_driver::button_up(int button, int at_frame) {
  SDL_Event e{};
  e.type = SDL_JOYBUTTONUP;
  e.jbutton.type = SDL_JOYBUTTONUP;
  e.jbutton.button = static_cast<Uint8>(button);
  e.jbutton.state = SDL_RELEASED;
  push(e, at_frame);
}

void game_driver::mouse_down(int x, int y, int at_frame) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  e.button.x = static_cast<Uint16>(x);
  e.button.y = static_cast<Uint16>(y);
  push(e, at_frame);
}

void game_driver::mouse_up(int x, int y, int at_frame) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONUP;
  e.button.type = SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_RELEASED;
  e.button.x = static_cast<Uint16>(x);
  e.button.y = static_cast<Uint16>(y);
  push(e, at_frame);
}

void game_driver::tap(int x, int y, int hold_frames, int at_frame) {
  // The same timing as key_press: resolved once, with a hold of at least one pass.
  int at = at_frame < 0 ? frame_no : at_frame;
  mouse_down(x, y, at);
  mouse_up(x, y, at + (hold_frames < 1 ? 1 : hold_frames));
}

void game_driver::quit(int at_frame) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  push(e, at_frame);
}

static uint32_t read_pixel(SDL_Surface* s, int x, int y) {
  // A null surface or an out-of-range point gives 0, the same value as black.
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  Uint32 value = 0;
  switch (s->format->BytesPerPixel) {
  case 1: value = *p; break;
  case 2: value = *reinterpret_cast<const Uint16*>(p); break;
  // Three-byte pixels are assembled low byte first.
  case 3: value = p[0] | (p[1] << 8) | (p[2] << 16); break;
  default: value = *reinterpret_cast<const Uint32*>(p); break;
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  Uint8 r, g, b;
  // SDL_GetRGB converts through the surface's own format, palette included, so every depth gives
  // 0xRRGGBB.
  SDL_GetRGB(value, s->format, &r, &g, &b);
  return (static_cast<uint32_t>(r) << 16) | (g << 8) | b;
}

uint32_t game_driver::pixel(int x, int y) const { return read_pixel(screen, x, y); }

uint32_t surface_checksum(SDL_Surface* surface) {
  if (!surface) return 0;
  // FNV-1a in row-major order, but each step mixes a whole 0xRRGGBB value rather than single
  // bytes. A null surface gives 0.
  uint32_t hash = 2166136261u;
  for (int y = 0; y < surface->h; y++)
    for (int x = 0; x < surface->w; x++) {
      hash ^= read_pixel(surface, x, y);
      hash *= 16777619u;
    }
  return hash;
}

uint32_t game_driver::screen_checksum() const { return surface_checksum(screen); }

bool game_driver::save_png(const std::string& path) const { return save_surface_png(screen, path); }

namespace {
// The CRC-32 table that PNG chunks need; save_surface_png rebuilds it on every call.
uint32_t crc_table[256];
void make_crc_table() {
  for (uint32_t n = 0; n < 256; n++) {
    uint32_t c = n;
    for (int k = 0; k < 8; k++) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
    crc_table[n] = c;
  }
}
uint32_t crc(const std::string& bytes) {
  // CRC-32 starts from all ones and inverts the result at the end.
  uint32_t c = 0xffffffffu;
  for (unsigned char b : bytes) c = crc_table[(c ^ b) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}
// Writes big-endian, as PNG requires.
void put32(std::string& out, uint32_t v) {
  out += static_cast<char>(v >> 24);
  out += static_cast<char>(v >> 16);
  out += static_cast<char>(v >> 8);
  out += static_cast<char>(v);
}
// The length counts only the data. The CRC covers the type and the data but not the length.
void chunk(std::string& out, const char* type, const std::string& data) {
  put32(out, static_cast<uint32_t>(data.size()));
  std::string body = std::string(type, 4) + data;
  out += body;
  put32(out, crc(body));
}
} // namespace

bool save_surface_png(SDL_Surface* surface, const std::string& path) {
  if (!surface) return false;
  // The whole PNG is built in memory. Each row is a 0 filter byte followed by RGB triples, wrapped
  // in a zlib stream and then in the IHDR, IDAT and IEND chunks.
  make_crc_table();
  std::string raw;
  // Each row takes w * 3 bytes plus one filter byte: a 320×240 surface gives 240 × 961 = 230640
  // bytes.
  raw.reserve(static_cast<size_t>(surface->h) * (surface->w * 3 + 1));
  for (int y = 0; y < surface->h; y++) {
    raw += '\0';
    for (int x = 0; x < surface->w; x++) {
      uint32_t rgb = read_pixel(surface, x, y);
      raw += static_cast<char>(rgb >> 16);
      raw += static_cast<char>(rgb >> 8);
      raw += static_cast<char>(rgb);
    }
  }
  // zlib stream of stored (uncompressed) deflate blocks.
  std::string z = "\x78\x01";
  // Adler-32 of the uncompressed bytes, with modulus 65521.
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  size_t pos = 0;
  // A stored block holds at most 65535 bytes. Its header byte's low bit marks the final block, and
  // it is followed by LEN and its ones' complement, both low byte first. The do-while emits one
  // block even for an empty image. The 230640 bytes above become blocks of 65535, 65535, 65535 and
  // 34035, the last one flagged.
  do {
    size_t len = std::min<size_t>(65535, raw.size() - pos);
    bool last = pos + len == raw.size();
    z += static_cast<char>(last ? 1 : 0);
    z += static_cast<char>(len & 0xff);
    z += static_cast<char>(len >> 8);
    z += static_cast<char>(~len & 0xff);
    z += static_cast<char>((~len >> 8) & 0xff);
    z.append(raw, pos, len);
    pos += len;
  } while (pos < raw.size());
  // The Adler-32 checksum ends the stream big-endian, as (b << 16) | a.
  put32(z, (b << 16) | a);
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  put32(ihdr, static_cast<uint32_t>(surface->w));
  put32(ihdr, static_cast<uint32_t>(surface->h));
  ihdr += std::string("\x08\x02\x00\x00\x00", 5);
  chunk(png, "IHDR", ihdr);
  chunk(png, "IDAT", z);
  chunk(png, "IEND", "");
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(png.data(), static_cast<std::streamsize>(png.size()));
  // Returns false when the open or the write fails.
  return static_cast<bool>(out);
}

stderr_capture::stderr_capture() {
  char pattern[] = "/tmp/kelvaro-stderr-XXXXXX";
  // If mkstemp fails, saved_fd stays -1, nothing is redirected and text() returns "".
  int fd = mkstemp(pattern);
  if (fd < 0) return;
  file = pattern;
  // The flush sends already-buffered text to the real stream before fd 2 is pointed at the file.
  std::fflush(stderr);
  saved_fd = dup(2);
  dup2(fd, 2);
  // fd 2 now holds the file open, so this descriptor is no longer needed.
  close(fd);
}

// text() restores the real stream even when the test never asks for the text.
stderr_capture::~stderr_capture() { text(); }

std::string stderr_capture::text() {
  // done makes the capture one-shot: later calls return the stored text.
  if (done) return captured;
  done = true;
  if (saved_fd < 0) return "";
  // Flushing before fd 2 is restored lands buffered output in the file rather than on the real
  // stream.
  std::fflush(stderr);
  dup2(saved_fd, 2);
  close(saved_fd);
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  captured = s.str();
  std::remove(file.c_str());
  return captured;
}

} // namespace kelvaro_test
