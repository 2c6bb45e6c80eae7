#pragma once

#include "engine/core/Math.h"

namespace Tavoro {

struct EffectUIMessage {
  // Where the coins land; zero: the coin counter.
  Vec3 posEnd{};
  // true hides the coins; false flies them.
  bool isOff = true;
};

}  // namespace Tavoro
