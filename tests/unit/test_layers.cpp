// The source folders form storeys: each folder includes only itself and the folders below it, so
// that start-up (app) can change without the ground floor (core) knowing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace {

// The folder a quoted include names ("gfx/sprite.h" -> "gfx"), or "" for other includes.
std::string included_folder(const std::string& line) {
  size_t hash = line.find_first_not_of(" \t");
  if (hash == std::string::npos || line.compare(hash, 8, "#include") != 0) return "";
  size_t open = line.find('"', hash);
  if (open == std::string::npos) return "";
  size_t slash = line.find('/', open + 1);
  size_t close = line.find('"', open + 1);
  if (slash == std::string::npos || close == std::string::npos || slash > close) return "";
  std::string folder = line.substr(open + 1, slash - open - 1);
  if (folder == "game" && line.compare(slash + 1, 6, "rules/") == 0) return "game/rules";
  return folder;
}

TEST(Layers, EachFolderIncludesOnlyItselfAndTheFoldersBelow) {
  // The play screen and the other screens enter one another by name (save and quit returns to
  // the menu), so game and screens share a storey.
  const std::map<std::string, std::set<std::string>> allowed = {
      {"core", {"core"}},
      {"audio", {"core", "audio"}},
      {"gfx", {"core", "gfx"}},
      {"text", {"core", "gfx", "text"}},
      {"game/rules", {"game/rules"}},
      {"game", {"core", "audio", "gfx", "text", "game", "game/rules", "screens"}},
      {"screens", {"core", "audio", "gfx", "text", "game", "game/rules", "screens"}},
      {"app", {"core", "audio", "gfx", "text", "game", "game/rules", "screens", "app"}},
  };
  namespace fs = std::filesystem;
  const fs::path src = fs::path(KELVARO_SOURCE_DIR) / "src";
  std::set<std::string> seen;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    std::string folder = fs::relative(entry.path().parent_path(), src).generic_string();
    seen.insert(folder);
    auto rule = allowed.find(folder);
    ASSERT_NE(rule, allowed.end()) << "a source folder with no storey: " << folder;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      std::string used = included_folder(line);
      if (used.empty()) continue;
      EXPECT_TRUE(rule->second.count(used))
          << fs::relative(entry.path(), src).generic_string() << " reaches up: " << line;
    }
  }
  EXPECT_TRUE(seen.count("core") && seen.count("app")) << "the source tree was not found";
}

TEST(Layers, IncludedFolderReading) {
  struct Case { const char* line; const char* folder; };
  for (Case c : {Case{"#include \"gfx/sprite.h\"", "gfx"},
                 Case{"  #include \"game/rules/rules.h\"", "game/rules"},
                 Case{"#include \"game/play.h\"", "game"},
                 Case{"#include <SDL/SDL.h>", ""},
                 Case{"#include \"driver.h\"", ""},
                 Case{"// #include \"app/app.h\"", ""}})
    EXPECT_EQ(included_folder(c.line), c.folder) << c.line;
}

} // namespace
