#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/LevelWordData.h"

namespace Tavoro {

struct Sprite;

// A run of levels inside a chapter; its levels are in ascending order and never empty.
class MiniStory {
 public:
  bool Complete = false;
  std::string nameStory;
  std::string nameBgMiniStory;
  std::vector<LevelWordData> levelDataText;

  // Level of the first entry (0 for an empty list, which valid content never has).
  int minLevel() const;
  // Level of the last entry.
  int maxLevel() const;
  bool getMiniStoryBy(int level) const { return !levelDataText.empty() && minLevel() <= level && level <= maxLevel(); }
  // The background picture, loaded on each read; none when it is missing.
  std::shared_ptr<Sprite> bgMiniStory() const;

  static void Describe(TableFields<MiniStory>& t);
  static MiniStory FromJson(const JsonFields::Json& j, const std::string& what);
  JsonFields::Json ToJson() const;
};

}  // namespace Tavoro
