// The player's files (options, saved game, the hint warning) in the page's storage: the page's
// own code keeps them per layout in localStorage; they are written back before start-up.
#include "platform/web/web_saves.h"

#include <emscripten.h>

#include <cstdio>
#include <vector>

namespace {
const char* const saved_files[] = {"opt.tll", "cont.tll", "hint.tll"}; // what the game writes
// More than any save the game writes; a longer value in the page's storage is not the game's.
const int largest_save = 4096;

std::string file_name_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
} // namespace

bool web_keep_file(const std::string& path, const std::string& bytes) {
  const std::string name = file_name_of(path);
  return EM_ASM_INT({ return Module.kelvaroPage.keepFile(UTF8ToString($0), HEAPU8.subarray($1, $1 + $2)); },
                    name.c_str(), bytes.data(), bytes.size()) == 1;
}

void web_restore_saves(const std::string& folder) {
  for (const char* name : saved_files) {
    const int length = EM_ASM_INT({ return Module.kelvaroPage.keptLength(UTF8ToString($0)); }, name);
    if (length < 0 || length > largest_save) continue;
    std::vector<unsigned char> bytes(static_cast<size_t>(length) + 1);
    EM_ASM({ Module.kelvaroPage.copyKept(UTF8ToString($0), $1); }, name, bytes.data());
    const std::string path = folder + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) continue;
    std::fwrite(bytes.data(), 1, static_cast<size_t>(length), file);
    std::fclose(file);
  }
}
