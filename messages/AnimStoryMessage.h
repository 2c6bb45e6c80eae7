#pragma once

#include <functional>
#include <string>

namespace Tavoro {

struct AnimStoryMessage {
  std::string nameAnim;
  // Called when the story animation has finished; empty for the background animation.
  std::function<void()> cbCompleteAnim;
  int chapterID = 0;
  bool hasAnim = false;
};

}  // namespace Tavoro
