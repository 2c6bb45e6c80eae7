#pragma once

#include <functional>
#include <string>

#include "messages/TypeCompleteGamplayUIAnim.h"

namespace Tavoro {

struct AnimUIMessage {
  // "In" or "Out".
  std::string trigger;
  // Called each time one in/out animation completes: (in or out, which element).
  std::function<void(int, TypeCompleteGamplayUIAnim)> action;
};

}  // namespace Tavoro
