#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/ChapterData.h"
#include "data/JsonFields.h"

namespace Tavoro::Content {

// The content author's operations over the shipped files of an assets folder. Each returns one
// line per change or problem; the Write flag of the fill and rewrite operations decides whether
// the files are written back.
struct Report {
  std::vector<std::string> lines;
  bool ok = true;  // false when a file could not be read or written
};

// Every check of the content: the chapter table's numbering, hints and animation names, each
// level file (key word, blanks, quotes, pool size, letter case, key letters in the pool), and the
// shape of every small table. Report::ok is false when any problem is reported.
Report Check(const std::filesystem::path& assets);
// Check, plus the chapter table's names against the story vocabulary file (story objects,
// states, skins, places, chapter pictures): every story name is one the story templates play,
// the pictures are the agreed theme and place pictures, every display name fits a map card
// and appears once. Where a story template or picture folder already exists under assets,
// the names must be found in it too.
Report Check(const std::filesystem::path& assets, const std::filesystem::path& storyline);

// The story-name checks alone, over a parsed chapter table and vocabulary; one line per problem.
std::vector<std::string> CheckStoryNames(const std::filesystem::path& assets, const ChapterData& table,
                                         const JsonFields::Json& vocabulary);

// The chapter table's maintenance operations.
Report NumberLevels(const std::filesystem::path& assets, bool write);
Report SetHints(const std::filesystem::path& assets, bool write);
Report RenameAnims(const std::filesystem::path& assets, bool write);

// Table fills; a count resizes the table first (new steps are then filled like the rest).
Report FillMedals(const std::filesystem::path& assets, std::optional<int> steps, bool write);
Report FillRagePoints(const std::filesystem::path& assets, std::optional<int> steps, bool write);
Report FillExtraWords(const std::filesystem::path& assets, std::optional<int> tiers, bool write);
// Clears the calendar and builds `weeks` new weeks (WeekID 1, 2, ...), then numbers the days.
Report FillDailyGift(const std::filesystem::path& assets, std::optional<int> weeks, bool write);

// Reads a whole text file; none when it cannot be read.
std::optional<std::string> ReadText(const std::filesystem::path& file);

}  // namespace Tavoro::Content
