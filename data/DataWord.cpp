#include "data/DataWord.h"

#include <spdlog/spdlog.h>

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
