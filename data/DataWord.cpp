/*
 * Holds the content of one level, looks up its words and decides whether it can be played. Parsing
 * only fills the fields and does not apply the rules of play, so a parsed level still has to go
 * through PlayProblem. That check leaves the level unchanged; LowerCaseTiles is the separate step
 * that rewrites the tiles.
 */
#include "data/DataWord.h"

#include <spdlog/spdlog.h>

#include <cctype>

namespace Tavoro {

const Word* DataWord::GetMainKeyWord() const {
  for (const auto& w : words)
    if (w.MainKeyWord()) return &w;
  return nullptr;
}

const Word* DataWord::CheckWord(const std::string& w) const {
  for (const auto& entry : words)
    if (entry.word == w) return &entry;
  return nullptr;
}

namespace {
constexpr std::size_t kMaxTiles = 15;
bool IsLetter(unsigned char c) { return c >= 'a' && c <= 'z'; }
std::string Lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

// Checks run from key word to tiles to spelling, and the first failure is returned, so later steps
// can rely on earlier ones.
std::string DataWord::PlayProblem() const {
  const Word* key = GetMainKeyWord();
  if (!key || key->word.empty()) return "it has no key word";
  // The key word is not lower-cased, unlike the tiles: "Cat" fails here, while a tile "C" passes.
  for (unsigned char c : key->word)
    if (!IsLetter(c)) return "the key word \"" + key->word + "\" is not written in letters a-z";
  if (arrayLetters.size() > kMaxTiles) return "it has " + std::to_string(arrayLetters.size()) + " tiles, more than 15";
  std::string pool;
  for (std::size_t i = 0; i < arrayLetters.size(); ++i) {
    const std::string tile = Lower(arrayLetters[i]);
    if (tile.size() != 1 || !IsLetter(static_cast<unsigned char>(tile[0])))
      return "tile " + std::to_string(i + 1) + " (\"" + arrayLetters[i] + "\") is not one letter a-z";
    // Each tile adds exactly one character, so the pool can be searched letter by letter.
    pool += tile;
  }
  for (char c : key->word) {
    const auto at = pool.find(c);
    if (at == std::string::npos) return "the pool cannot spell the key word \"" + key->word + "\"";
    // A used tile leaves the pool, so repeated letters need a tile each: "noon" from n, o, n fails
    // at the second o.
    pool.erase(at, 1);
  }
  return {};
}

void DataWord::LowerCaseTiles() {
  for (auto& t : arrayLetters) t = Lower(t);
}

std::optional<DataWord> DataWord::Parse(std::string_view text, const std::string& what) {
  DataWord d;
  if (TableReflection::DecodeText(text, d, what) != TableReflection::ReadOutcome::Read) return std::nullopt;
  return d;
}

std::optional<DataWord> DataWord::ParseQuiet(std::string_view text, const std::string& what, std::string& problem) {
  DataWord d;
  // Quiet leaves the reporting to the caller, who gets the reason in problem; on success problem
  // is not touched.
  if (TableReflection::DecodeText(text, d, what, TableReflection::Unreadable::Quiet) != TableReflection::ReadOutcome::Read) {
    problem = text.empty() ? "the file is empty" : "the file is not a level record";
    return std::nullopt;
  }
  return d;
}

void DataWord::Describe(TableFields<DataWord>& t) {
  t.Field("hasAnimStoryEnd", &DataWord::hasAnimStoryEnd)
      .Field("clipAnimName", &DataWord::clipAnimName)
      .Field("level", &DataWord::level)
      .Field("words", &DataWord::words)
      .Field("arrayLetters", &DataWord::arrayLetters);
}

DataWord DataWord::FromJson(const JsonFields::Json& j, const std::string& what) {
  DataWord d;
  TableReflection::DecodeJson(j, d, what);
  return d;
}

JsonFields::Json DataWord::ToJson() const { return TableReflection::Encode(*this); }

}  // namespace Tavoro
