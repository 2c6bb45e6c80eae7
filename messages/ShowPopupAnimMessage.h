#pragma once

#include <functional>
#include <string>

namespace Tavoro {

struct ShowPopupAnimMessage {
  // Text to type in the story dialog; empty hides the dialog.
  std::string content;
  // Called with true when the dialog has finished.
  std::function<void(bool)> doSomeThing;
  // After the text, wait and then pay the first-level reward.
  bool hasReward = false;
};

}  // namespace Tavoro
