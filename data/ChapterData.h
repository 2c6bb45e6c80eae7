#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/Chapter.h"

namespace Tavoro {

// The whole chapter table: chapters in play order, levels numbered 1, 2, 3 ... across it.
class ChapterData {
 public:
  std::vector<Chapter> chapters;

  // The first chapter whose range holds level. A level outside every chapter logs
  // "no matching element" and gives nullptr: callers pass only levels 1 to the last level and
  // must handle nullptr.
  Chapter* GetChapterBy(int level);
  const Chapter* GetChapterBy(int level) const;
  // The mini story of GetChapterBy(level) holding level; nullptr ("no matching element") otherwise.
  MiniStory* GetMiniStoryBy(int level);
  const MiniStory* GetMiniStoryBy(int level) const;
  // The level entry of GetMiniStoryBy(level) whose level equals level; nullptr otherwise.
  LevelWordData* GetLevelWorDataBy(int level);
  const LevelWordData* GetLevelWorDataBy(int level) const;
  // The chapter a player at `level` is in: the one holding it, the last one once every level is
  // solved (past the end), the first below level 1; nullptr only for an empty table. Quiet.
  Chapter* ChapterOfProgress(int level);
  // Zero-based index of the chapter holding lvl, -1 when none does.
  int GetChapterIndexBy(int lvl) const;
  // The last level of the table (0 when it is empty).
  int LastLevel() const;

  // Content maintenance, run by the content author over the whole table (never during play).
  // Each returns one line per change or finding, also written to the log.
  // The text of a level file, or none when it is missing.
  using LevelTextSource = std::function<std::optional<std::string>(int level)>;
  std::vector<std::string> SetLevelForDataWord();
  std::vector<std::string> SetHintToLevel30(const LevelTextSource& levelFile);
  std::vector<std::string> CheckDataExtraWordMainWordInLevel(const LevelTextSource& levelFile) const;
  std::vector<std::string> ChangeAnimNameToNewWay();
  // The same operations reading level files through the game's resources.
  std::vector<std::string> SetHintToLevel30();
  std::vector<std::string> CheckDataExtraWordMainWordInLevel() const;

  // Hints from a key word's length: 5 or more letters 2, 3 or 4 letters 1, else 0.
  static int HintForKeyWordLength(std::size_t letters);

  static void Describe(TableFields<ChapterData>& t);
  static ChapterData FromJson(const JsonFields::Json& j, const std::string& what);
  JsonFields::Json ToJson() const;

 private:
  template <class F>
  void ForEachLevel(F&& f);
  template <class F>
  void ForEachLevel(F&& f) const;
};

}  // namespace Tavoro
