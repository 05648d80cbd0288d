// Replays: a recorded play (settings, level set checksum, seed, input per frame) played back
// through the driver, with checksums of the game's state and screen at chosen frames.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kelvaro_test {

struct replay_event {
  int frame;
  std::string kind; // key_down, key_up, button_down, button_up, mouse_down, mouse_up, quit
  int a = 0, b = 0;
};

struct replay_check {
  int frame;
  uint32_t checksum; // the game's state; 0 until recorded
};

// The screen at a check's frame as one media layer draws it. SDL 1.2 libraries round some blends
// differently (by a few 255ths), so screens are kept per drawing: a fingerprint of how the
// media layer draws (see drawing_fingerprint).
struct replay_screen {
  uint32_t drawing;
  int frame;
  uint32_t checksum;
};

struct replay {
  std::string media = "desktop"; // a shipped media set
  std::string options;           // opt.tll contents, empty: no file
  std::string cont;              // cont.tll contents, empty: no file
  uint32_t levels = 0;           // FNV-1a of level.txt; 0: not checked
  unsigned seed = 1;
  std::vector<replay_event> events;
  std::vector<replay_check> checks;
  std::vector<replay_screen> screens;
  int end = 0;                   // the frame the replay runs to
};

bool parse_replay(const std::string& text, replay& out, std::string& error);
std::string format_replay(const replay& r);
uint32_t fnv1a(const std::string& bytes);
// The checksum of the running game's state: state, phase, level, board and marker.
uint32_t game_checksum();
// How the running media layer draws: FNV-1a of a few pictures it widens, blends and fills.
uint32_t drawing_fingerprint();

// Plays r back. With record set, fills in every check's checksum, the screens as this media
// layer draws them (keeping those of other drawings) and the level set's checksum; otherwise
// compares them and describes each difference in the result (empty: the replay matched). The
// screens are compared when they were recorded with this drawing; note then says whether they
// were.
std::vector<std::string> play_replay(replay& r, bool record, std::string* note = nullptr);

} // namespace kelvaro_test
