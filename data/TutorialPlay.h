#pragma once

#include <string>

#include "data/BaseTutorial.h"

namespace Tavoro {

// The letter lesson: walks the player through `key`, the level's key word.
class TutorialPlay : public BaseTutorial {
 public:
  std::string key;

  // 1 + the position of the letter's first character in key (first occurrence), 0 when absent.
  int CheckLetter(const std::string& letter) const;

  static void Describe(TableFields<TutorialPlay>& t);
  static TutorialPlay FromJson(const JsonFields::Json& j, const std::string& what);
  JsonFields::Json ToJson() const;
};

}  // namespace Tavoro
