#include "data/TutorialPlay.h"

namespace Tavoro {

int TutorialPlay::CheckLetter(const std::string& letter) const {
  if (letter.empty()) return 0;
  const auto pos = key.find(letter.front());
  return pos == std::string::npos ? 0 : static_cast<int>(pos) + 1;
}

TutorialPlay TutorialPlay::FromJson(const JsonFields::Json& j, const std::string& what) {
  TutorialPlay t;
  t.ReadBase(j, what);
  JsonFields::ReadString(j, "key", t.key, what);
  return t;
}

JsonFields::Json TutorialPlay::ToJson() const {
  JsonFields::Json j;
  WriteBase(j);
  j["key"] = key;
  return j;
}

}  // namespace Tavoro
