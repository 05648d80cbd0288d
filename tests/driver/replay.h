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
  uint32_t checksum; // 0 until recorded
};

struct replay {
  std::string media = "desktop"; // a shipped media set
  std::string options;           // opt.tll contents, empty: no file
  std::string cont;              // cont.tll contents, empty: no file
  uint32_t levels = 0;           // FNV-1a of level.txt; 0: not checked
  unsigned seed = 1;
  std::vector<replay_event> events;
  std::vector<replay_check> checks;
  int end = 0;                   // the frame the replay runs to
};

bool parse_replay(const std::string& text, replay& out, std::string& error);
std::string format_replay(const replay& r);
uint32_t fnv1a(const std::string& bytes);
// The checksum of the running game: state, phase, level, board, marker and screen pixels.
uint32_t game_checksum();

// Plays r back. With record set, fills in every check's checksum and the level set's; otherwise
// compares them and describes each difference in the result (empty: the replay matched).
std::vector<std::string> play_replay(replay& r, bool record);

} // namespace kelvaro_test
