/*
 * Finds letters in the lesson's key word, and reads or writes the step with its base fields
 * described before the key.
 */
#include "data/TutorialPlay.h"

namespace Tavoro {

int TutorialPlay::CheckLetter(const std::string& letter) const {
  if (letter.empty()) return 0;
  const auto pos = key.find(letter.front());
  // With key "CAT", "A" gives 2 and "a" gives 0, since case counts.
  return pos == std::string::npos ? 0 : static_cast<int>(pos) + 1;
}

void TutorialPlay::Describe(TableFields<TutorialPlay>& t) {
  DescribeBase(t);
  t.Field("key", &TutorialPlay::key);
}

TutorialPlay TutorialPlay::FromJson(const JsonFields::Json& j, const std::string& what) {
  TutorialPlay t;
  TableReflection::DecodeJson(j, t, what);
  return t;
}

JsonFields::Json TutorialPlay::ToJson() const { return TableReflection::Encode(*this); }

}  // namespace Tavoro
