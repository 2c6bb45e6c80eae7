#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "tools/content/ContentTool.h"

namespace Tavoro::Content {

// The words of the shipped levels: each key word with its level, and every accepted extra word.
struct LevelWords {
  std::map<std::string, int> keyWords;
  std::set<std::string> extraWords;
};
// Reads Lvls/Level1.json, Level2.json, ... up to the first missing file.
LevelWords ReadLevelWords(const std::filesystem::path& assets);

// Key words known to have no meaning to show, one a line with its reason after a '#'.
std::set<std::string> ReadKnownMissing(const std::filesystem::path& file, Report& r);

// Builds the dictionary "Words/meanings.sqlite" of the assets folder from the WordNet database in
// wordnetDir: a meaning for every key and extra word of the levels that WordNet explains, and for
// inflected words a row naming their dictionary form. The same inputs give the same bytes.
// Report::ok is false when the database cannot be read or the file written, or when a key word
// has no meaning and is not known to have none.
// moreWords: words to explain as well, for puzzles made outside Lvls/ (a daily puzzle's word pool).
Report BuildMeanings(const std::filesystem::path& assets, const std::filesystem::path& wordnetDir,
                     const std::set<std::string>& knownMissing, bool write,
                     const std::set<std::string>& moreWords = {});
// Words one a line (blank lines and '#' comments skipped); false when the file cannot be read.
bool ReadWordList(const std::filesystem::path& file, std::set<std::string>& out);

// The dictionary's problems, one a line: a missing, unreadable or damaged file, a wrong table,
// and each key word without a meaning that is not known to have none.
std::vector<std::string> CheckMeanings(const std::filesystem::path& assets, const std::set<std::string>& knownMissing);

}  // namespace Tavoro::Content
