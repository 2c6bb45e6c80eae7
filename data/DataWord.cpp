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

std::string DataWord::PlayProblem() const {
  const Word* key = GetMainKeyWord();
  if (!key || key->word.empty()) return "it has no key word";
  for (unsigned char c : key->word)
    if (!IsLetter(c)) return "the key word \"" + key->word + "\" is not written in letters a-z";
  if (arrayLetters.size() > kMaxTiles) return "it has " + std::to_string(arrayLetters.size()) + " tiles, more than 15";
  std::string pool;
  for (std::size_t i = 0; i < arrayLetters.size(); ++i) {
    const std::string tile = Lower(arrayLetters[i]);
    if (tile.size() != 1 || !IsLetter(static_cast<unsigned char>(tile[0])))
      return "tile " + std::to_string(i + 1) + " (\"" + arrayLetters[i] + "\") is not one letter a-z";
    pool += tile;
  }
  for (char c : key->word) {
    const auto at = pool.find(c);
    if (at == std::string::npos) return "the pool cannot spell the key word \"" + key->word + "\"";
    pool.erase(at, 1);
  }
  return {};
}

void DataWord::LowerCaseTiles() {
  for (auto& t : arrayLetters) t = Lower(t);
}

std::optional<DataWord> DataWord::Parse(const std::string& text, const std::string& what) {
  auto j = JsonFields::ParseObject(text, what);
  if (!j) return std::nullopt;
  return FromJson(*j, what);
}

DataWord DataWord::FromJson(const JsonFields::Json& j, const std::string& what) {
  DataWord d;
  JsonFields::ReadBool(j, "hasAnimStoryEnd", d.hasAnimStoryEnd, what);
  JsonFields::ReadString(j, "clipAnimName", d.clipAnimName, what);
  JsonFields::ReadInt(j, "level", d.level, what);
  if (const auto* words = JsonFields::FindArray(j, "words", what)) {
    d.words.reserve(words->size());
    for (std::size_t i = 0; i < words->size(); ++i) {
      const auto& entry = (*words)[i];
      if (!entry.is_object()) {
        spdlog::warn("{}: words[{}] is not a word record ({}); skipped", what, i, JsonFields::Brief(entry));
        continue;
      }
      d.words.push_back(Word::FromJson(entry, what));
    }
  }
  if (const auto* letters = JsonFields::FindArray(j, "arrayLetters", what)) {
    d.arrayLetters.reserve(letters->size());
    for (std::size_t i = 0; i < letters->size(); ++i) {
      const auto& entry = (*letters)[i];
      if (!entry.is_string()) {
        spdlog::warn("{}: arrayLetters[{}] is not a text ({}); skipped", what, i, JsonFields::Brief(entry));
        continue;
      }
      d.arrayLetters.push_back(entry.get<std::string>());
    }
  }
  return d;
}

JsonFields::Json DataWord::ToJson() const {
  JsonFields::Json j;
  j["hasAnimStoryEnd"] = hasAnimStoryEnd;
  j["clipAnimName"] = clipAnimName;
  j["level"] = level;
  j["words"] = JsonFields::Json::array();
  for (const auto& w : words) j["words"].push_back(w.ToJson());
  j["arrayLetters"] = arrayLetters;
  return j;
}

}  // namespace Tavoro
