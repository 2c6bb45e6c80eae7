#pragma once

#include <functional>

namespace Tavoro {

struct IntroScreenMessage {
  // Called when the intro sequence ends.
  std::function<void()> cb;
};

}  // namespace Tavoro
