#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/levelgen/LevelGenerator.h"
#include "wordgen/WordBank.h"

namespace Tavoro {

// The daily puzzle's content: the game has no word lists of its own at run time, so the tool
// writes the key pool and the accepted words of the pool's lengths, and the game makes each
// day's board from them with the shared rules (wordgen/DailyBoard).
namespace DailyContent {

// Files inside the assets folder; the game reads them as "Daily/DailyKeys" and "Daily/DailyWords".
inline constexpr const char* kKeysFile = "Daily/DailyKeys.txt";
inline constexpr const char* kWordsFile = "Daily/DailyWords.txt";
// Years every board is built for by the check.
inline constexpr int kCheckFirstYear = 2024;
inline constexpr int kCheckLastYear = 2040;

// The key pool: common key words of 5 to 7 letters in the generator's order of preference, no
// two of one family, each giving a board with a few extra words.
std::vector<std::string> PickKeys(const WordBank& bank, const LevelGenerator& generator,
                                  const std::function<std::string(const std::string&)>& family);

// Every accepted word of the pool's lengths, by length then alphabetically.
std::vector<std::string> AcceptedWords(const WordBank& bank);

// Writes both files (each through a temporary file, so a failed run leaves the old ones); false
// and logged on a write error.
bool Write(const std::filesystem::path& assetsDir, const std::vector<std::string>& keys, const WordBank& bank);

// The shipped files against the word lists: the word file is exactly AcceptedWords, the pool is
// usable and holds key words only, and every day of the checked years has a board. One line per
// problem.
std::vector<std::string> Check(const std::filesystem::path& assetsDir, const WordBank& bank);

// Words of a list file: one per line, '#' starts a comment line.
std::vector<std::string> ReadList(std::istream& in);

} // namespace DailyContent

} // namespace Tavoro
