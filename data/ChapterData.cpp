/*
 * Finds chapters, mini stories and levels by level number, and runs the maintenance passes over
 * the whole level table. The lookups narrow from chapter to mini story to level, so a level is
 * found only if the ranges above it contain it too. The passes walk the table through ForEachLevel
 * and return lines telling what they changed or found. Those that need level files take a reader
 * function, which the overloads without arguments supply. Changes stay in memory; ToJson gives the
 * result for storing.
 */
#include "data/ChapterData.h"

#include <spdlog/spdlog.h>

#include "data/DataWord.h"
#include "data/SaveLoadDataFromResource.h"
#include "engine/scene/World.h"

namespace Tavoro {

namespace {
void NoMatch(const char* lookup, int level) { spdlog::error("{}({}): no matching element", lookup, level); }

// Empty parts are kept: "a--b" gives "a", "" and "b". Text without the separator comes back as a
// single part, so the result is never empty.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  while (true) {
    auto pos = s.find(sep, start);
    parts.push_back(s.substr(start, pos == std::string::npos ? std::string::npos : pos - start));
    if (pos == std::string::npos) break;
    start = pos + 1;
  }
  return parts;
}

// Reports what a maintenance operation did, both to the caller and to the development log.
void Note(std::vector<std::string>& out, std::string line) {
  // Logged before the move, because `line` cannot be relied on afterwards.
  spdlog::info("{}", line);
  out.push_back(std::move(line));
}
}  // namespace

// Visits the levels in stored order and hands out references, so a callback can edit them in
// place. SetLevelForDataWord depends on this order for its numbering.
template <class F>
void ChapterData::ForEachLevel(F&& f) {
  for (auto& c : chapters)
    for (auto& m : c.miniStories)
      for (auto& l : m.levelDataText) f(l);
}

template <class F>
void ChapterData::ForEachLevel(F&& f) const {
  for (const auto& c : chapters)
    for (const auto& m : c.miniStories)
      for (const auto& l : m.levelDataText) f(l);
}

const Chapter* ChapterData::GetChapterBy(int level) const {
  for (const auto& c : chapters)
    if (c.getChapterlBy(level)) return &c;
  NoMatch("GetChapterBy", level);
  return nullptr;
}
Chapter* ChapterData::GetChapterBy(int level) {
  // Casting const away is allowed here because this overload runs on a non-const object; the
  // search itself exists just once.
  return const_cast<Chapter*>(static_cast<const ChapterData*>(this)->GetChapterBy(level));
}

const MiniStory* ChapterData::GetMiniStoryBy(int level) const {
  const Chapter* c = GetChapterBy(level);
  // GetChapterBy has already logged the miss, so a second error line is not needed.
  if (!c) return nullptr;
  for (const auto& m : c->miniStories)
    if (m.getMiniStoryBy(level)) return &m;
  NoMatch("GetMiniStoryBy", level);
  return nullptr;
}
MiniStory* ChapterData::GetMiniStoryBy(int level) {
  return const_cast<MiniStory*>(static_cast<const ChapterData*>(this)->GetMiniStoryBy(level));
}

const LevelWordData* ChapterData::GetLevelWorDataBy(int level) const {
  const MiniStory* m = GetMiniStoryBy(level);
  if (!m) return nullptr;
  for (const auto& l : m->levelDataText)
    if (l.level == level) return &l;
  NoMatch("GetLevelWorDataBy", level);
  return nullptr;
}
LevelWordData* ChapterData::GetLevelWorDataBy(int level) {
  return const_cast<LevelWordData*>(static_cast<const ChapterData*>(this)->GetLevelWorDataBy(level));
}

// Unlike GetChapterBy, this gives a chapter whenever there is one, and logs no error. If the last
// level is 40, level 41 gives the last chapter; level 0, or a number in a gap between chapters,
// gives the first.
Chapter* ChapterData::ChapterOfProgress(int level) {
  if (chapters.empty()) return nullptr;
  if (level > LastLevel()) return &chapters.back();
  const int i = GetChapterIndexBy(level);
  return i >= 0 ? &chapters[static_cast<std::size_t>(i)] : &chapters.front();
}

int ChapterData::GetChapterIndexBy(int lvl) const {
  for (std::size_t i = 0; i < chapters.size(); ++i)
    if (chapters[i].getChapterlBy(lvl)) return static_cast<int>(i);
  return -1;
}

// Takes the end of the last chapter as the highest level, so the chapters must be in rising level
// order.
int ChapterData::LastLevel() const { return chapters.empty() ? 0 : chapters.back().maxLevel(); }

int ChapterData::HintForKeyWordLength(std::size_t letters) {
  // The larger limit has to be tested first: 6 letters give 2 hints, 3 or 4 give 1, and 2 give 0.
  if (letters >= 5) return 2;
  if (letters >= 3) return 1;
  return 0;
}

std::vector<std::string> ChapterData::SetLevelForDataWord() {
  std::vector<std::string> changes;
  int counter = 0;
  ForEachLevel([&](LevelWordData& l) {
    // The counter runs on across mini stories and chapters. Levels stored as 1, 2, 4 become 1, 2,
    // 3, with one line noted for the 4.
    ++counter;
    if (l.level != counter) Note(changes, "level " + std::to_string(l.level) + " renumbered " + std::to_string(counter));
    l.level = counter;
  });
  return changes;
}

std::vector<std::string> ChapterData::SetHintToLevel30(const LevelTextSource& levelFile) {
  std::vector<std::string> changes;
  ForEachLevel([&](LevelWordData& l) {
    // Levels outside 3 to 30 keep this 0, which overwrites whatever hint amount they had. The
    // choice goes by the stored level number, so any renumbering belongs before this pass.
    int hint = 0;
    if (l.level >= 3 && l.level <= 30) {
      auto text = levelFile(l.level);
      const std::string what = "Lvls/Level" + std::to_string(l.level);
      // A missing file and an unreadable one both end with no key word, and so share the note
      // below.
      std::optional<DataWord> data = text ? DataWord::Parse(*text, what) : std::nullopt;
      const Word* key = data ? data->GetMainKeyWord() : nullptr;
      if (key)
        hint = HintForKeyWordLength(key->word.size());
      else
        Note(changes, "lvl" + std::to_string(l.level) + " has no readable key word; amoutHint stays 0");
    }
    if (l.amoutHint != hint)
      Note(changes, "lvl" + std::to_string(l.level) + " amoutHint " + std::to_string(l.amoutHint) + " -> " + std::to_string(hint));
    l.amoutHint = hint;
  });
  return changes;
}

std::vector<std::string> ChapterData::CheckDataExtraWordMainWordInLevel(const LevelTextSource& levelFile) const {
  std::vector<std::string> problems;
  ForEachLevel([&](const LevelWordData& l) {
    const std::string number = std::to_string(l.level);
    auto text = levelFile(l.level);
    if (!text) {
      Note(problems, "lvl" + number + " has no level file");
      return;
    }
    auto data = DataWord::Parse(*text, "Lvls/Level" + number);
    if (!data) {
      Note(problems, "lvl" + number + " level file is not readable");
      return;
    }
    for (const auto& letter : data->arrayLetters)
      if (letter == " ") {
        // One line per level is enough, so the loop stops at the first blank letter. The key word
        // and quote checks still run for the same level.
        Note(problems, "arrayLetters " + number);
        break;
      }
    if (!data->GetMainKeyWord()) Note(problems, "lvl" + number + " dont have mainkey");
    for (auto it = data->words.rbegin(); it != data->words.rend(); ++it)
      if (it->word.find('"') != std::string::npos) Note(problems, "lvl" + number + " - " + it->word);
  });
  return problems;
}

std::vector<std::string> ChapterData::ChangeAnimNameToNewWay() {
  std::vector<std::string> changes;
  ForEachLevel([&](LevelWordData& l) {
    for (std::string* name : {&l.nameAnim, &l.nameAnimBg}) {
      if (name->empty()) continue;
      const auto parts = Split(*name, '-');
      if (parts.size() < 2) {
        Note(changes, "lvl" + std::to_string(l.level) + " animation name \"" + *name + "\" has no animation part; left as it is");
        continue;
      }
      // Just the part after the first dash decides. "Hero-dance.loop" becomes "Hero-dance_loop",
      // while "Hero.a-dance" is left alone. Once a name qualifies, all its dots are replaced, also
      // those before the dash. A second run finds no dot there and changes nothing.
      if (parts[1].find('.') == std::string::npos) continue;
      spdlog::info("lvl have '.' '' ''{}", l.level);
      std::string renamed = *name;
      for (auto& ch : renamed)
        if (ch == '.') ch = '_';
      // Added directly instead of through Note, since this level has just been logged. It must
      // come before the assignment, which overwrites the old name.
      changes.push_back("lvl" + std::to_string(l.level) + " " + *name + " -> " + renamed);
      *name = renamed;
    }
  });
  return changes;
}

std::vector<std::string> ChapterData::SetHintToLevel30() {
  return SetHintToLevel30([](int level) -> std::optional<std::string> {
    auto asset = SaveLoadDataFromResource::LoadLevelBy(level);
    if (!asset) return std::nullopt;
    return asset->text;
  });
}

std::vector<std::string> ChapterData::CheckDataExtraWordMainWordInLevel() const {
  return CheckDataExtraWordMainWordInLevel([](int level) -> std::optional<std::string> {
    // Without a current world no file can be loaded, so the check reports each level as having no
    // level file.
    if (!World::HasCurrent()) return std::nullopt;
    auto asset = World::Current().resources().Load<TextAsset>("Lvls/Level" + std::to_string(level));
    if (!asset) return std::nullopt;
    return asset->text;
  });
}

void ChapterData::Describe(TableFields<ChapterData>& t) { t.Field("chapters", &ChapterData::chapters); }

ChapterData ChapterData::FromJson(const JsonFields::Json& j, const std::string& what) {
  ChapterData d;
  TableReflection::DecodeJson(j, d, what);
  return d;
}

JsonFields::Json ChapterData::ToJson() const { return TableReflection::Encode(*this); }

}  // namespace Tavoro
