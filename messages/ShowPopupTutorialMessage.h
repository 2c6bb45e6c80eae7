#pragma once

#include <string>

namespace Tavoro {

struct ShowPopupTutorialMessage {
  // Empty hides the tutorial label.
  std::string content;
};

}  // namespace Tavoro
