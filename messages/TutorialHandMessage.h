#pragma once

#include "engine/core/Math.h"

namespace Tavoro {

struct TutorialHandMessage {
  Vec3 pos{};
  // true hides the hand.
  bool complete = false;
};

}  // namespace Tavoro
