#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Tavoro {

// The story's spoken lines, kept in data ("Story/StoryLines"): one line for each level of every
// written mini story, tied to the beat it was written for, and one line for each beat of the cast
// ("Hero:cook"), which serves levels whose story has no line of its own.
class StoryLines {
 public:
  struct Line {
    std::string beat;  // "Hero:cook"
    std::string text;
  };

  // Reads the lines; a fault is described in `problem` and gives none.
  static std::optional<StoryLines> Parse(const std::string& text, std::string* problem = nullptr);
  // The beat a story name plays: "AnimMiniStoryWithSkin_Hero-cook-casual" gives "Hero:cook".
  static std::string BeatOf(const std::string& nameAnim);

  // The line of the level at `index` of `miniStory` while it still plays the beat the line was
  // written for; otherwise the beat's own line; "" when there is neither.
  std::string LineFor(const std::string& miniStory, int index, const std::string& beat) const;

  const std::map<std::string, std::vector<Line>>& miniStories() const { return miniStories_; }
  const std::map<std::string, std::string>& beats() const { return beats_; }

 private:
  std::map<std::string, std::vector<Line>> miniStories_;
  std::map<std::string, std::string> beats_;
};

}  // namespace Tavoro
