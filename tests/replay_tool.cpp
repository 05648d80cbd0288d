// kelvaro_replay: records the checksums of a replay script, or verifies a recorded replay.
//   kelvaro_replay record IN OUT   plays IN and writes it with every check's checksum filled in,
//                                  and the screens as this media layer draws them
//   kelvaro_replay verify FILE...  plays each file and reports every difference (exit 1 if any)
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "replay.h"

static bool read_file(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: kelvaro_replay record IN OUT | verify FILE...\n");
    return 2;
  }
  std::string mode = argv[1];
  if (mode == "record" && argc == 4) {
    std::string text, error;
    kelvaro_test::replay r;
    if (!read_file(argv[2], text) || !kelvaro_test::parse_replay(text, r, error)) {
      std::fprintf(stderr, "%s: %s\n", argv[2], error.c_str());
      return 2;
    }
    kelvaro_test::play_replay(r, true);
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out << kelvaro_test::format_replay(r);
    return out ? 0 : 1;
  }
  if (mode == "verify") {
    int failed = 0;
    for (int i = 2; i < argc; i++) {
      std::string text, error;
      kelvaro_test::replay r;
      if (!read_file(argv[i], text) || !kelvaro_test::parse_replay(text, r, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[i], error.c_str());
        failed++;
        continue;
      }
      std::string note;
      auto problems = kelvaro_test::play_replay(r, false, &note);
      for (const std::string& p : problems) std::fprintf(stderr, "%s: %s\n", argv[i], p.c_str());
      std::printf("%s: %s; %s\n", argv[i], problems.empty() ? "matches" : "DIFFERS", note.c_str());
      if (!problems.empty()) failed++;
    }
    return failed ? 1 : 0;
  }
  std::fprintf(stderr, "usage: kelvaro_replay record IN OUT | verify FILE...\n");
  return 2;
}
