#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/MiniStory.h"

namespace Tavoro {

// A chapter of the story: its mini stories in order, never empty.
class Chapter {
 public:
  bool Complete = false;
  std::string nameChapter;
  std::string nameBgChapter;
  std::vector<MiniStory> miniStories;
  int highestMiniStory = 0;

  // minLevel of the first mini story (0 when there is none).
  int minLevel() const;
  // maxLevel of the last mini story.
  int maxLevel() const;
  bool getChapterlBy(int level) const { return !miniStories.empty() && minLevel() <= level && level <= maxLevel(); }
  // The background picture, loaded on each read; none when it is missing.
  std::shared_ptr<Sprite> bgChapter() const;

  static void Describe(TableFields<Chapter>& t);
  static Chapter FromJson(const JsonFields::Json& j, const std::string& what);
  JsonFields::Json ToJson() const;
};

}  // namespace Tavoro
