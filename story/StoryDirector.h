#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace Tavoro {
class StoryLines;

class AnimCompleteStory;
struct AnimStoryMessage;

// Sits beside a story object and tells its story in the level's context: the story plays in front
// of the place that the level's background scene showed, the character says the level's line
// (from "Story/StoryLines") in the story dialog box, and the last level of a mini story, which
// plays on a screen of its own, sets the animator's finale flag for its longer ending.
class StoryDirector : public Component {
 public:
  std::string linesPath = "Story/StoryLines";
  // Animator bool set for a level whose story plays on its own screen.
  std::string finaleParameter = "finale";

  // Clip event: says the level's line; `line` is said when the level has none of its own. A
  // tutorial line that the story object shows instead takes precedence.
  void say(const std::string& line);

  void Awake() override;

 private:
  void OnAnimStory(const AnimStoryMessage& message);
  // Parses the lines on a worker unless they are parsed already.
  void ReadLinesAhead();
  // The lines read from `text`, kept while the text stays the same; null (logged) when broken.
  const StoryLines* ParsedLines(const std::string& text) const;
  void DressStage(const std::string& backgroundName);
  AnimCompleteStory* story_ = nullptr;
  std::string line_;
};

}  // namespace Tavoro
