#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace Tavoro::Bench {

// The shipped assets (linked, not copied) with a level 1 whose pool holds the most letters a
// board takes, and a one-level chapter table naming its story objects. The caller removes it.
inline std::filesystem::path FullBoardAssets(const std::string& tag, const std::string& nameAnim = "", const std::string& nameAnimBg = "") {
  namespace fs = std::filesystem;
  const fs::path real = TAVORO_ASSETS_DIR;
  const fs::path root = fs::temp_directory_path() / ("tavoro-" + tag + "-bench-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "Lvls");
  for (const auto& e : fs::directory_iterator(real)) {
    const auto name = e.path().filename().string();
    if (name != "Lvls" && name != "ChapterDataJson.json") fs::create_symlink(e.path(), root / name);
  }
  std::ofstream(root / "Lvls/Level1.json") << R"({"level": 1, "words": [
      {"mainKeyWord": true, "word": "cartoon"}, {"mainKeyWord": false, "word": "contra"}],
    "arrayLetters": ["c","a","r","t","o","o","n","b","d","f","g","h","j","k","m"]})";
  std::ofstream(root / "ChapterDataJson.json") << R"({"chapterData": {"chapters": [{"Complete": false,
      "nameChapter": "Bench", "nameBgChapter": "", "highestMiniStory": 0, "miniStories": [{"Complete": false,
      "nameStory": "Bench", "nameBgMiniStory": "", "levelDataText": [{"nameAnim": ")"
                                                 << nameAnim << R"(", "nameAnimBg": ")" << nameAnimBg << R"(",
      "animInOneScreen": true, "level": 1, "amoutHint": 0, "Complete": false}]}]}]}})";
  return root;
}

}  // namespace Tavoro::Bench
